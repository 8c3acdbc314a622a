#pragma once
// Running an outside program (the converter, the aligner) from the window: the window keeps painting and shows
// its wait text while the program runs, and the user can start nothing else meanwhile.
//
// The wait lets the window process its events about every 50 ms (common::Program::Wait's tick). While it runs,
// a filter on the application swallows the user's input (keys, shortcuts, mouse buttons, the wheel, context
// menus, drops) and refuses the closing of any window: a command started from the middle of another would
// change the working state under it. Painting, resizing and timers go on.
#include <string>
#include <vector>

class QObject;

namespace twinlex {

class IScreen;

// Swallows the user's input to every window of the application for its lifetime. Blocks nest.
class TUserInputBlock {
 public:
  TUserInputBlock();
  ~TUserInputBlock();
  TUserInputBlock(const TUserInputBlock&) = delete;
  TUserInputBlock& operator=(const TUserInputBlock&) = delete;
  // Whether a block is in force.
  static bool Active();

 private:
  QObject* filter_;
};

// Starts the program at path with the argument vector args and waits for its end, pumping the window's events
// through screen.ProcessMessages() about every 50 ms under a TUserInputBlock. A workingFolder that is not empty is
// its current folder. Returns its exit code, or -1 when it could not be started.
int RunChildWhilePainting(IScreen& screen, const std::string& path, const std::vector<std::string>& args,
                          const std::string& workingFolder = {});

}  // namespace twinlex
