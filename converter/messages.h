#pragma once
// The converter's two message tables (French, the default, and English) and its command keys.
namespace converter {

enum class Language { French, English };

// Entry n (1 to 25) of a message table; entries 5 to 17 and 23 are key names.
const char* Message(Language lang, int number);

// Key numbers of the table keys, in the order they are tried.
inline constexpr int kKeyBase = 5, kKeyOutput = 6, kKeyInput = 7, kKeyDate = 8, kKeyLang = 9, kKeyErr = 10,
                     kKeyRetry = 11, kKeyCut = 12, kKeyMonvorn = 13, kKeyClean = 14, kKeyFrame = 15, kKeySlides = 16,
                     kKeyHyperlink = 17, kKeySlideMarks = 23;

// Result-line messages.
inline constexpr int kMsgOutputNotOpened = 1, kMsgRetrySummary = 2, kMsgOkSummary = 3, kMsgCommandFile = 4,
                     kMsgFileNotOpened = 18, kMsgUnknownCommand = 19, kMsgCompanion = 20, kMsgNotFound = 21,
                     kMsgMissing = 22, kMsgException = 24;
// An output or result file that an input names: the run is refused before anything is written.
inline constexpr int kMsgAlsoInput = 25;

}  // namespace converter
