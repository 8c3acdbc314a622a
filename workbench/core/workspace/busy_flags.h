#pragma once
// TBusyFlags: the one owner of the flags by which the commands of the workbench keep out of each other's way
// while one of them runs and pumps window messages: FLoading (an extraction, a project load or a term base
// import), FBatchRunning (the batch creation of term records), FSelecting (SelectSourceCandidate) and
// FCommitting (the record card stores an edit). Nobody sets them by hand: a command that runs within one scope
// takes a guard, which sets its flag and puts the previous value back however the scope is left; a command
// that starts in one function and ends in another (the extraction, the batch, Esc) uses the named operations.

namespace twinlex {

class TBusyFlags {
 public:
  // Sets one flag for a scope and puts its previous value back at the end of the scope, exceptions included,
  // so that nested guards of one flag leave it as the outer one had it.
  class TGuard {
   public:
    ~TGuard() { flag_ = old_; }
    TGuard(const TGuard&) = delete;
    TGuard& operator=(const TGuard&) = delete;

   private:
    friend class TBusyFlags;
    TGuard(bool& flag, bool value) : flag_(flag), old_(flag) { flag_ = value; }
    bool& flag_;
    const bool old_;
  };

  bool IsLoading() const { return FLoading; }
  bool IsBatchRunning() const { return FBatchRunning; }
  bool IsSelecting() const { return FSelecting; }
  bool IsCommitting() const { return FCommitting; }

  // FLoading for a scope (opening a project, reading a tagged record block).
  [[nodiscard]] TGuard Loading() { return TGuard(FLoading, true); }
  // FSelecting for a scope (SelectSourceCandidate).
  [[nodiscard]] TGuard Selecting() { return TGuard(FSelecting, true); }
  // FCommitting set to on for a scope (a card edit that moves or shows its entry again).
  [[nodiscard]] TGuard Committing(bool on = true) { return TGuard(FCommitting, on); }

  // FLoading from the start of a command to its end where these lie apart (the extraction sets it before the
  // scans and clears it when their results are read, or on failure); EndLoading clears it whatever it was.
  void BeginLoading() { FLoading = true; }
  void EndLoading() { FLoading = false; }

  // The batch creation: BeginBatch when its rows are walked, EndBatch however it ends. RequestBatchStop (Esc)
  // clears the flag while the batch pumps messages; the batch stops at its next check.
  void BeginBatch() { FBatchRunning = true; }
  void EndBatch() { FBatchRunning = false; }
  void RequestBatchStop() { FBatchRunning = false; }

 private:
  bool FLoading = false;
  bool FBatchRunning = false;
  bool FSelecting = false;
  bool FCommitting = false;
};

}  // namespace twinlex
