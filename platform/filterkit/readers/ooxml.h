#pragma once
// Parts shared by the OOXML readers (DOCX, XLSX, PPTX): the main part, content types and document properties.
#include <string>
#include <string_view>

#include "platform/filterkit/readers/emitter.h"
#include "platform/filterkit/readers/package.h"

namespace filterkit::readers {

// The package's main part from _rels/.rels (the officeDocument relationship), or "" when there is none.
std::string OoxmlMainPart(ZipPackage& zip);
// The content type [Content_Types].xml gives a part ("" when none is found).
std::string OoxmlContentType(ZipPackage& zip, std::string_view part);
// docProps/core.xml and docProps/app.xml as properties.
void EmitOoxmlProperties(ZipPackage& zip, Emitter& emit);
// Whether a w:b / w:i / w:vanish style toggle is on ("0", "false", "off" turn it off).
bool ToggleOn(const xmlNode* n);

}  // namespace filterkit::readers
