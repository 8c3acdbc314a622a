#pragma once
// TContextPane: the context pane stContext as a model. It holds the pane's canonical text (line breaks CR LF;
// positions from 0, a line break counting two), the attributes of every character and the caret/selection.
// Every command acts on the model; the widget only renders it (Runs) and maps positions both ways
// (WidgetPosition, ModelPosition). Nothing is ever read back from the widget's document.
//
// The pane holds blocks of three lines, the newest on top:
//   "[~]"                                      black
//   source tag, " ", source text              tag and blank black, text maroon
//   target tag, " ", target text              tag and blank black, text navy
// A block the user adds from the two documents starts flagged: "+", tag, U+00A0, text (the "+" and the tag
// black, the U+00A0 and the text coloured). A line whose first character is "+" followed by a tag is flagged:
// Accept stores its text as a context.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace twinlex {

enum class TPaneColour : uint8_t { Black, Maroon, Navy, Red, Blue };
// The colour as 0xRRGGBB: black 000000, maroon 800000, navy 000080, red FF0000, blue 0000FF.
uint32_t PaneColourRgb(TPaneColour colour);
// The pane's colours by what they mark. A selection goes to a box by these (see SelectionRoute).
inline constexpr TPaneColour kPaneMarkColour = TPaneColour::Black;       // "[~]", "+", tags and blanks
inline constexpr TPaneColour kPaneSourceColour = TPaneColour::Maroon;    // a source text
inline constexpr TPaneColour kPaneTargetColour = TPaneColour::Navy;      // a target text
inline constexpr TPaneColour kPaneSourceTermColour = TPaneColour::Red;   // the source term in its text
inline constexpr TPaneColour kPaneTargetTermColour = TPaneColour::Blue;  // the target term in its text

struct TPaneAttr {
  TPaneColour Colour = kPaneMarkColour;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  friend bool operator==(const TPaneAttr&, const TPaneAttr&) = default;
};
// Plain text in a colour, and the highlight of a term (bold, italic, underlined).
inline TPaneAttr PaneText(TPaneColour colour) { return {colour, false, false, false}; }
inline TPaneAttr PaneHighlight(TPaneColour colour) { return {colour, true, true, true}; }

// A run of characters with equal attributes.
struct TPaneRun {
  int Start = 0;
  int Length = 0;
  TPaneAttr Attr;
  friend bool operator==(const TPaneRun&, const TPaneRun&) = default;
};

// Where a selection made in the pane goes: the source or the target selection box, chosen by its colour.
enum class TPaneBox { None, Source, Target };
struct TPaneRoute {
  TPaneBox Box = TPaneBox::None;
  QString Text;
};

// The flagged lines' texts, each preceded by " * ", as a term record stores them.
struct TPaneContexts {
  QString SrceCtx;
  QString TrgtCtx;
};

inline constexpr char16_t kNoBreakSpace = u'\u00A0';

class TContextPane {
 public:
  const QString& Text() const { return text_; }
  int Length() const { return static_cast<int>(text_.size()); }
  bool IsEmpty() const { return text_.isEmpty(); }
  // Changes with every change of the text or of the attributes (not of the selection): the widget renders the
  // model again when it differs from the revision it last rendered.
  uint64_t Revision() const { return revision_; }

  // The attributes of the character at pos (plain black outside the text).
  TPaneAttr AttrAt(int pos) const;
  // The text as maximal runs of equal attributes, in order, covering every character.
  std::vector<TPaneRun> Runs() const;
  // The lines between the CR LF breaks; the empty rest after a final break is not a line.
  QStringList Lines() const;

  // Caret and selection. The caret is the selection's start; an empty selection is the caret alone.
  int SelStart() const { return selStart_; }
  int SelLength() const { return selLength_; }
  QString SelText() const { return text_.mid(selStart_, selLength_); }
  // Clamped to the text.
  void SetSelection(int start, int length = 0);

  void Clear();
  // Puts a block on top of the pane, the caret right after it: "[~]", then for each side its head (tag and what
  // goes with it) in the mark colour and its text with a line break in the side's colour.
  void InsertBlock(const QString& sourceHead, const QString& sourceText, const QString& targetHead,
                   const QString& targetText);
  // Replaces the selection by text in those attributes; the caret ends right after it.
  void ReplaceSelection(const QString& text, TPaneAttr attr);
  // Gives the characters of [start, start + length) (clamped) those attributes.
  void SetAttributes(int start, int length, TPaneAttr attr);
  // The first occurrence of what, ignoring case, wholly inside [start, start + length] (clamped); -1 if none.
  int FindText(const QString& what, int start, int length) const;

  // A selection never runs past a line: when the selected text holds a character below U+0020, the selection
  // ends right after the first of them. True when the selection changed.
  bool CutSelectionAtControl();
  // The box that takes the selection and its text: by the colour of the selection's first character, navy or
  // blue to the target box, maroon or red to the source box; the text trimmed, and when it holds U+00A0 only
  // what follows the first U+00A0. None for an empty selection or another colour.
  TPaneRoute SelectionRoute() const;

  // Flags the tag line of the caret with "+": the caret's line when it is a tag line, else the nearest tag line
  // above it; on a "[~]" line both tag lines of its block. A flagged line stays as it is; the caret keeps its
  // place in the text. Tags are recognised at the start of a line only (after the "+" of a flagged line).
  void Flag(const QString& sourceTag, const QString& targetTag);
  // Takes the "+" off the same line (both lines on a "[~]" line).
  void Unflag(const QString& sourceTag, const QString& targetTag);
  // The flagged lines: every line that begins with "+" and is not 3 characters long; characters 2 to 5 are its
  // tag and its text from character 6 on, trimmed, goes to the source contexts when the tag is the source tag
  // and to the target contexts when it is the target tag (both when the two tags are equal).
  TPaneContexts FlaggedContexts(const QString& sourceTag, const QString& targetTag) const;

  // The position in the rendered widget (one character per line break) of a model position; a position between
  // the CR and the LF of a break maps to the break itself. And the model position of a widget position.
  int WidgetPosition(int pos) const;
  int ModelPosition(int widgetPos) const;

 private:
  struct TLine {
    int Start;  // first character
    int End;    // the CR of its break, or the text's end
  };
  std::vector<TLine> LineSpans() const;  // every line, the empty rest after a final break included
  int LineIndexOf(const std::vector<TLine>& lines, int pos) const;
  QString LineText(const TLine& line) const { return text_.mid(line.Start, line.End - line.Start); }
  // 0 not a tag line, 1 a tag line, 2 a flagged tag line.
  int TagLineKind(const TLine& line, const QString& sourceTag, const QString& targetTag) const;
  // The lines the flag commands act on: the two below a "[~]" caret line, else the nearest tag line at or above
  // the caret's line (none when there is no such line).
  struct TFlagTarget {
    std::vector<int> Lines;
    bool Separator = false;
    int LineStart = 0;  // the start of the single tag line
  };
  TFlagTarget FlagTarget(const QString& sourceTag, const QString& targetTag) const;
  // The nearest tag line at or above line, or -1.
  int TagLineAtOrAbove(const std::vector<TLine>& lines, int line, const QString& sourceTag,
                       const QString& targetTag) const;
  // Flags or unflags one line when it is a tag line; true when the text changed.
  bool FlagLine(int line, const QString& sourceTag, const QString& targetTag);
  bool UnflagLine(int line, const QString& sourceTag, const QString& targetTag);
  void Insert(int pos, const QString& text, TPaneAttr attr);
  void Remove(int pos, int length);

  QString text_;
  std::vector<TPaneAttr> attrs_;  // one per character of text_
  int selStart_ = 0;
  int selLength_ = 0;
  uint64_t revision_ = 0;
};

}  // namespace twinlex
