// The options of Twinex.ini: the option boxes and their corrections, the language names and tags, and reading
// and writing the sections "Options", "Attributes" and "PathOption".
#include "workbench/core/settings/options.h"

#include <limits>

#include "common/folders.h"

namespace twinlex {

namespace {
// The section names, shared by the readers and WriteOptions so both sides use the same sections.
const QString kOptions = QStringLiteral("Options");
const QString kAttributes = QStringLiteral("Attributes");
const QString kPathOption = QStringLiteral("PathOption");

// One check box stored as a boolean key of Options; the member pointer lets one loop read and
// another write every switch from this table.
struct TSwitchKey {
  const char* key;
  bool TOptionControls::*member;
  bool byDefault;  // when the key is missing
};
// Only Guess Languages is off when its key is missing.
constexpr TSwitchKey kSwitchKeys[] = {
    {"Delete After Add", &TOptionControls::chkDeleteAdd, true},
    {"Convert Lower Case", &TOptionControls::chkKeepLower, true},
    {"Goto First After Add", &TOptionControls::chkGotoFirst, true},
    {"Delta Extraction", &TOptionControls::chkDeltaExtraction, true},
    {"Add Contexts", &TOptionControls::chkAddContext, true},
    {"Show Forms", &TOptionControls::chkShowForms, true},
    {"Ask for Attributes", &TOptionControls::chkAskAttrib, true},
    {"Guess Languages", &TOptionControls::chkGuessLang, false},
};
// The remembered folders (the converter's two folders are read apart: they fall back to other folders).
struct TFolderKey {
  const char* key;
  QString TPathOptions::*member;
};
// Read with the start folder as fallback and written back by WriteOptions; VornexPath and
// MonvornPath are read apart and never written.
constexpr TFolderKey kFolderKeys[] = {
    {"LastOpenSPath", &TPathOptions::FLastOpenSPath},
    {"LastBitextPath", &TPathOptions::FLastBitextPath},
    {"LastOpenTPath", &TPathOptions::FLastOpenTPath},
    {"LastSavePath", &TPathOptions::FLastSavePath},
    {"LastExportPath", &TPathOptions::FLastExportPath},
    {"LastOpenProPath", &TPathOptions::FLastOpenProPath},
    {"LastTextImportPath", &TPathOptions::FLastTextImportPath},
    {"LastTerminoImportPath", &TPathOptions::FLastTerminoImportPath},
};
QString Num(int v) { return QString::number(v); }
}  // namespace

const std::array<TOptionBoxInfo, 8>& OptionBoxes() {
  static const std::array<TOptionBoxInfo, 8> boxes = {{
      {TOptionBox::txtSeuil, "txtSeuil", 3},
      {TOptionBox::txtMaxMatch, "txtMaxMatch", 2},
      {TOptionBox::txtMinWord, "txtMinWord", 2},
      {TOptionBox::txtMaxWord, "txtMaxWord", 2},
      {TOptionBox::txtMinOcc, "txtMinOcc", 2},
      {TOptionBox::txtSeuilBatch, "txtSeuilBatch", 3},
      {TOptionBox::txtMinOccBatch, "txtMinOccBatch", 2},
      {TOptionBox::txtMaxContext, "txtMaxContext", 0},
  }};
  return boxes;
}

QString& TOptionControls::Box(TOptionBox box) { return OptionBoxMember(*this, box); }

// Accepts only ASCII digits, so "-3", " 5" and empty text give the fallback. The value is capped
// at INT_MAX after every digit, which keeps the next multiplication inside long long;
// "99999999999" gives 2147483647.
int BoxInt(const QString& text, int fallback) {
  if (text.isEmpty()) return fallback;
  long long v = 0;
  for (QChar c : text) {
    if (c < u'0' || c > u'9') return fallback;
    v = v * 10 + (c.unicode() - u'0');
    if (v > std::numeric_limits<int>::max()) v = std::numeric_limits<int>::max();
  }
  return static_cast<int>(v);
}

QString CorrectOptionBox(TOptionBox box, const QString& text) {
  const int v = BoxInt(text, -1);  // -1: empty or not a number
  // A value from 1 to high comes back as typed, leading zeros included; zero is kept only when low
  // is 0, any other missing or non-positive value gives lowText, and a larger value gives high.
  auto clamp = [&](int low, const char* lowText, int high) -> QString {
    if (v <= 0 && !(v == 0 && low == 0)) return QString::fromLatin1(lowText);
    if (v > high) return Num(high);
    return text;
  };
  switch (box) {
    // For txtSeuil "" gives "0" and "150" gives "100"; for txtSeuilBatch "0" stays but "" gives
    // "10"; for txtMaxMatch "0" gives "1" and "20" gives "15".
    case TOptionBox::txtSeuil: return clamp(0, "0", 100);
    case TOptionBox::txtSeuilBatch: return clamp(0, "10", 100);
    case TOptionBox::txtMaxMatch: return clamp(1, "1", 15);
    case TOptionBox::txtMinWord: return clamp(1, "1", 9);
    case TOptionBox::txtMaxWord: return clamp(1, "1", 15);
    case TOptionBox::txtMinOcc: return clamp(1, "1", 50);
    case TOptionBox::txtMinOccBatch: return clamp(1, "1", 50);
    case TOptionBox::txtMaxContext:
      // Empty text, the text "0" or any non-number gives "1"; there is no upper bound.
      if (text.isEmpty() || text == QStringLiteral("0") || v < 0) return QStringLiteral("1");
      return text;
  }
  return text;
}

// txtMaxMatch, txtSeuilBatch and txtMinOccBatch get empty text.
QString FillOnToolsHide(TOptionBox box) {
  switch (box) {
    case TOptionBox::txtSeuil: return QStringLiteral("0");
    case TOptionBox::txtMaxContext: return QStringLiteral("0");
    case TOptionBox::txtMinWord: return QStringLiteral("2");
    case TOptionBox::txtMaxWord: return QStringLiteral("6");
    case TOptionBox::txtMinOcc: return QStringLiteral("2");
    default: return QString();
  }
}

// Nothing to report (0) when either box is empty or not a number, or max is at least min. Min "5"
// with max "3" gives msgMinWordsAboveMax when left is txtMinWord, else msgMaxWordsBelowMin.
int WordCountCheck(TOptionBox left, const QString& minWord, const QString& maxWord) {
  const int mn = BoxInt(minWord, -1);
  const int mx = BoxInt(maxWord, -1);
  if (mn < 0 || mx < 0 || mx >= mn) return 0;
  return left == TOptionBox::txtMinWord ? msgMinWordsAboveMax : msgMaxWordsBelowMin;
}

// Codes 0 to 7, in the same order as the tags of LanguageTag.
QStringList DesignedLanguageNames() {
  return {QStringLiteral("English"),    QStringLiteral("French"), QStringLiteral("Spanish"), QStringLiteral("Italian"),
          QStringLiteral("Portuguese"), QStringLiteral("German"), QStringLiteral("Swedish"), QStringLiteral("Russian")};
}

QStringList LanguageNames(const TLocalizeClass& localizer) {
  // Read without arguments, so backslash-n pairs are already CR LF; a missing message gives an
  // empty list.
  const QString text = localizer.LocalizedMessage(msgLanguageNames);
  if (text.isEmpty()) return {};
  QStringList lines = text.split(QStringLiteral("\r\n"));
  // A text ending in a line break would leave an empty last item, which would count as a name.
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

QString LanguageName(const TLocalizeClass& localizer, int code) {
  // Reads the file again on every call; a code outside the list gives empty text.
  const QStringList names = LanguageNames(localizer);
  return code >= 0 && code < names.size() ? names[code] : QString();
}

QString LanguageTag(int code) {
  switch (code) {
    case 1: return QStringLiteral("[FR]");
    case 2: return QStringLiteral("[SP]");
    case 3: return QStringLiteral("[IT]");
    case 4: return QStringLiteral("[PT]");
    case 5: return QStringLiteral("[DE]");
    case 6: return QStringLiteral("[SW]");
    case 7: return QStringLiteral("[RU]");
    // Code 0, negative codes and codes past 7 all give "[EN]".
    default: return QStringLiteral("[EN]");
  }
}

int ReadUiLanguage(const TIniFile& ini) { return ini.ReadInteger(kOptions, QStringLiteral("Language"), 0); }

void ReadOptionControls(const TIniFile& ini, TOptionControls& c, int languageCount) {
  // SectionExists needs at least one key, so without one the attribute defaults, chkKeepDocName
  // and txtMaxContext keep what c held.
  if (ini.SectionExists(kAttributes)) {
    // The defaults of the fields that have one, under their exchange names, in the order of the field table.
    for (const TEntryFieldInfo& f : kEntryFields)
      if (f.ToolsName != nullptr)
        AttributeDefaultMember(c, f.Field) =
            ini.ReadString(kAttributes, QString::fromLatin1(f.ExchangeName), QString());
    c.chkKeepDocName = ini.ReadBool(kAttributes, QStringLiteral("Save Document Names"), true);
    c.txtMaxContext = Num(ini.ReadInteger(kAttributes, QStringLiteral("Maximum Number of Context"), 1));
  }
  // Set before Options is checked, so without that section the boxes show 0 and 1 while the other
  // Options fields keep c's values.
  c.cmbSrceLang = 0;
  c.cmbTrgtLang = 1;
  if (ini.SectionExists(kOptions)) {
    auto i = [&](const char* key, int d) { return ini.ReadInteger(kOptions, QString::fromLatin1(key), d); };
    // Numbers go through ReadInteger and back to text, so a stored "abc" under Minimum Number of
    // Words shows as "2".
    c.txtSeuil = Num(i("Minimum Match Value", 0));
    c.txtMaxMatch = Num(i("Maximum Number of Matchs", 8));
    c.txtMinWord = Num(i("Minimum Number of Words", 2));
    c.txtMaxWord = Num(i("Maximum Number of Words", 6));
    c.txtMinOcc = Num(i("Minimum Occurence", 2));
    c.txtSeuilBatch = Num(i("Minimum Match Batch Value", 90));
    c.txtMinOccBatch = Num(i("Minimum Batch Occurence", 2));
    for (const TSwitchKey& k : kSwitchKeys)
      c.*k.member = ini.ReadBool(kOptions, QString::fromLatin1(k.key), k.byDefault);
    // A language code outside the items would leave the box without a selection: use the default instead.
    const int src = i("Source Language", 0);
    const int trg = i("Target Language", 1);
    // With languageCount 8, a stored source of 9 becomes 0 and a stored target of -2 becomes 1.
    c.cmbSrceLang = src >= 0 && src < languageCount ? src : 0;
    c.cmbTrgtLang = trg >= 0 && trg < languageCount ? trg : 1;
  }
}

TPathOptions ReadPathOptions(const TIniFile& ini, const QString& appDir, const QString& startDir,
                             const QString& workDir) {
  TPathOptions p;
  const QString start = startDir.isEmpty() ? appDir : startDir;
  const QString work = workDir.isEmpty() ? appDir : workDir;
  auto bare = [](const QString& folder) {
    return QString::fromStdString(common::ExcludeTrailingDelimiter(folder.toStdString()));
  };
  // Without any PathOption key every remembered folder is the start folder.
  if (!ini.SectionExists(kPathOption)) {
    for (const TFolderKey& k : kFolderKeys) p.*k.member = start;
    p.FVornexPath = bare(appDir);
    p.FMonvornPath = bare(work);
    return p;
  }
  auto value = [&](const char* key, const QString& fallback) {
    // A key that is present but empty takes the fallback.
    const QString v = ini.ReadString(kPathOption, QString::fromLatin1(key), QString());
    return v.isEmpty() ? fallback : v;
  };
  for (const TFolderKey& k : kFolderKeys) p.*k.member = value(k.key, start);
  p.FVornexPath = bare(value("VornexPath", appDir));
  p.FMonvornPath = bare(value("MonvornPath", work));
  return p;
}

void WriteOptions(TIniFile& ini, TOptionControls& c, int uiLanguage, const TPathOptions& p) {
  // One write of the file for all the keys below (a write fails only at EndUpdate, where nothing is left undone).
  ini.BeginUpdate();
  auto ws = [&](const QString& section, const char* key, const QString& v) {
    ini.WriteString(section, QString::fromLatin1(key), v);
  };
  for (const TEntryFieldInfo& f : kEntryFields)
    if (f.ToolsName != nullptr) ws(kAttributes, f.ExchangeName, AttributeDefaultMember(c, f.Field));
  ini.WriteBool(kAttributes, QStringLiteral("Save Document Names"), c.chkKeepDocName);
  // The box is filled in c too; text that is not a number stays in c but writes 1.
  if (c.txtMaxContext.isEmpty()) c.txtMaxContext = QStringLiteral("1");
  ini.WriteInteger(kAttributes, QStringLiteral("Maximum Number of Context"), BoxInt(c.txtMaxContext, 1));

  // An empty box is filled in c with its fallback; text that is not a number stays in c while the
  // fallback's number is written, so txtMinOcc "x" writes 1.
  auto box = [&](const char* key, QString& text, const QString& fallback) {
    if (text.isEmpty()) text = fallback;
    ini.WriteInteger(kOptions, QString::fromLatin1(key), BoxInt(text, BoxInt(fallback, 0)));
  };
  box("Minimum Match Value", c.txtSeuil, QStringLiteral("0"));
  box("Maximum Number of Matchs", c.txtMaxMatch, QStringLiteral("1"));
  box("Minimum Number of Words", c.txtMinWord, QStringLiteral("1"));
  {
    const int mn = BoxInt(c.txtMinWord, 1);
    box("Maximum Number of Words", c.txtMaxWord, Num(mn < std::numeric_limits<int>::max() ? mn + 1 : mn));
  }
  box("Minimum Occurence", c.txtMinOcc, QStringLiteral("1"));
  box("Minimum Match Batch Value", c.txtSeuilBatch, QStringLiteral("90"));
  box("Minimum Batch Occurence", c.txtMinOccBatch, QStringLiteral("1"));
  for (const TSwitchKey& k : kSwitchKeys) ini.WriteBool(kOptions, QString::fromLatin1(k.key), c.*k.member);
  // A negative index is stored as 0 or 1, and c is changed to match.
  if (c.cmbSrceLang < 0) c.cmbSrceLang = 0;
  ini.WriteInteger(kOptions, QStringLiteral("Source Language"), c.cmbSrceLang);
  if (c.cmbTrgtLang < 0) c.cmbTrgtLang = 1;
  ini.WriteInteger(kOptions, QStringLiteral("Target Language"), c.cmbTrgtLang);
  ini.WriteInteger(kOptions, QStringLiteral("Language"), uiLanguage);

  for (const TFolderKey& k : kFolderKeys) ws(kPathOption, k.key, p.*k.member);
  // Writes the file only when outermost and may then throw; c already holds the filled-in values.
  ini.EndUpdate();
}

}  // namespace twinlex
