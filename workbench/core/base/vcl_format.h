#pragma once
// The message formatting of the workbench: "%s" takes the next text argument, with an optional index ("%1:s"),
// '-' (left-justify), a width and a precision (most characters taken); "%%" is a percent sign. Any other
// conversion, a malformed placeholder or too few arguments is a failure. Formats UTF-16 throughout.
#include <QString>
#include <QStringList>
#include <optional>

namespace twinlex {

std::optional<QString> FormatText(const QString& format, const QStringList& args);

}  // namespace twinlex
