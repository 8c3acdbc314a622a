#pragma once
// Case-blind searching and simple case mapping of the workbench's texts (document views, the context pane, the
// selection boxes). Case mapping is one-to-one per code point, so lengths and positions never change.
#include <QString>

namespace twinlex {

QString LowerSimple(const QString& text);
QString UpperSimple(const QString& text);

// The first occurrence of what in text, ignoring letter case, that lies wholly inside the range
// [start, start + length] (clamped to the text); -1 when there is none or what is empty. As a whole word, the
// occurrence has no letter or digit right before or right after it in text.
int FindTextNoCase(const QString& text, const QString& what, int start, int length, bool wholeWord = false);

// Whether text begins with prefix, ignoring letter case.
bool StartsWithNoCase(const QString& text, const QString& prefix);

}  // namespace twinlex
