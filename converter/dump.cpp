#include "converter/dump.h"

#include <cstdio>

namespace converter {

namespace {
// The table is indexed by property number minus one, so the order of the names is part of the
// mapping: number 1 gives DOCCOMMENT and number 76 gives DOCNUMBER.
const char* const kPropertyNames[] = {"DOCCOMMENT",
                                      "KEYWORD",
                                      "LASTSAVEDBY",
                                      "PRIMARYAUTHOR",
                                      "SUBJECT",
                                      "TITLE",
                                      "ABSTRACT",
                                      "ACCOUNT",
                                      "ADDRESS",
                                      "ATTACHMENTS",
                                      "AUTHORIZATION",
                                      "BACKUPDATE",
                                      "BILLTO",
                                      "BLINDCOPY",
                                      "CARBONCOPY",
                                      "CATEGORY",
                                      "CHECKEDBY",
                                      "CLIENT",
                                      "COMPLETEDDATE",
                                      "COUNTCHARS",
                                      "COUNTPAGES",
                                      "COUNTWORDS",
                                      "CREATIONDATE",
                                      "DEPARTMENT",
                                      "DESTINATION",
                                      "DISPOSITION",
                                      "DIVISION",
                                      "EDITMINUTES",
                                      "EDITOR",
                                      "FORWARDTO",
                                      "GROUP",
                                      "LANGUAGE",
                                      "LASTPRINTDATE",
                                      "MAILSTOP",
                                      "MATTER",
                                      "OFFICE",
                                      "OPERATOR",
                                      "OWNER",
                                      "PROJECT",
                                      "PUBLISHER",
                                      "PURPOSE",
                                      "RECEIVEDFROM",
                                      "RECORDEDBY",
                                      "RECORDEDDATE",
                                      "REFERENCE",
                                      "REVISIONDATE",
                                      "REVISIONNOTES",
                                      "REVISIONNUMBER",
                                      "SECONDARYAUTHOR",
                                      "SECTION",
                                      "SECURITY",
                                      "SOURCE",
                                      "STATUS",
                                      "DOCTYPE",
                                      "TYPIST",
                                      "VERSIONDATE",
                                      "VERSIONNOTES",
                                      "VERSIONNUMBER",
                                      "BASEFILELOCATION",
                                      "MANAGER",
                                      "COMPANY",
                                      "LASTSAVEDATE",
                                      "PRESENTATIONFORMAT",
                                      "COUNTBYTES",
                                      "COUNTLINES",
                                      "COUNTPARAS",
                                      "COUNTSLIDES",
                                      "COUNTSLIDESHIDDEN",
                                      "COUNTNOTES",
                                      "COUNTMMCLIPS",
                                      "COUNTCHARSWITHSPACES",
                                      "SCALECROP",
                                      "LINKSDIRTY",
                                      "TITLEOFPARTS",
                                      "HEADINGPAIRS",
                                      "DOCNUMBER"};
// Ties the table length to the bound of 76 hard-coded in PropertyName, so adding or removing a
// name fails to compile until both agree.
static_assert(sizeof(kPropertyNames) / sizeof(kPropertyNames[0]) == 76);
}  // namespace

// Every unlisted value, including 0 and anything above 7, yields SCCCA_UNKNOWN rather than null,
// so the result can always go straight into a %s format.
const char* ChunkTypeName(std::uint32_t type) {
  switch (type) {
    case 1: return "SCCCA_TEXT";
    case 2: return "SCCCA_BEGINTAG";
    case 3: return "SCCCA_ENDTAG";
    case 4: return "SCCCA_FILEPROPERTY";
    case 5: return "SCCCA_BREAK";
    case 6: return "SCCCA_OBJECT";
    case 7: return "SCCCA_STYLECHANGE";
    default: return "SCCCA_UNKNOWN";
  }
}

// Only the two low bits choose the base word, and bit 0x1 wins when both are set. After that, each
// listed bit from 0x10000 up appends its name; other bits are ignored. Example: 0x60001 gives
// "Document,Bold,Italic".
std::string TextAttrNames(std::uint32_t subtype) {
  std::string s = (subtype & 0x1) ? "Document" : (subtype & 0x2) ? "Special" : "undef";
  static const struct {
    std::uint32_t bit;
    const char* name;
  } kBits[] = {{0x10000, ",Revdel"},      {0x20000, ",Bold"},     {0x40000, ",Italic"},  {0x80000, ",Underline"},
               {0x100000, ",DUnderline"}, {0x200000, ",Outline"}, {0x400000, ",Hidden"}, {0x800000, ",StrikeOut"},
               {0x1000000, ",SmallCaps"}, {0x2000000, ",AllCaps"}};
  // Names are appended in table order, whatever order the bits were set in.
  for (const auto& b : kBits) {
    if (subtype & b.bit) s += b.name;
  }
  return s;
}

std::string PropertyName(std::uint32_t number) {
  // Example: 6 gives "TITLE", while 0 and 77 give "PROPERTY0" and "PROPERTY77".
  if (number >= 1 && number <= 76) return kPropertyNames[number - 1];
  return "PROPERTY" + std::to_string(number);
}

// Each unit adds 1, 3 or 5 characters, and the length is checked only after each unit. The result
// can therefore pass limit by up to 4 characters before "..." is added. A count of zero gives an
// empty string.
std::string EscapeDumpText(const char16_t* units, std::size_t count, std::size_t limit) {
  std::string s;
  // The longest escape is "!FFFF" plus the terminating NUL, well inside 16 bytes.
  char buf[16];
  for (std::size_t i = 0; i < count; ++i) {
    char16_t u = units[i];
    if (u >= 0x100) {
      std::snprintf(buf, sizeof buf, "!%04X", static_cast<unsigned>(u));
      s += buf;
    } else if (u >= 0x20 && u <= 0x7E) {
      s.push_back(static_cast<char>(u));
    } else {
      // Covers control units and 0x7F to 0xFF. Example: a tab (0x09) becomes byte AF followed by
      // "09".
      std::snprintf(buf, sizeof buf, "%c%02X", static_cast<char>(0xAF), static_cast<unsigned>(u));
      s += buf;
    }
    // "..." is added as soon as the limit is reached, even when the unit that reached it was the
    // last one.
    if (s.size() >= limit) {
      s += "...";
      break;
    }
  }
  return s;
}

// Example: chunk 3, type 1, dataSize 10, data1 5, subtype 0x20001 and no payload gives
// "3-Type=SCCCA_TEXT,sz=10,dw1=5,Sub=20001,atr=Document,Bold,nb=5" followed by CR LF.
std::string DumpLine(int chunkNumber, const filterkit::ChunkRecord& rec) {
  // The fixed fields and the short type names fit easily in 128 bytes; variable-length text is
  // appended to s directly rather than formatted into buf.
  char buf[128];
  std::string s;
  std::snprintf(buf, sizeof buf, "%d-Type=%s,sz=%d", chunkNumber, ChunkTypeName(rec.type),
                static_cast<int>(rec.dataSize));
  s += buf;
  // A data word that is zero is left out, and the dwN label shows which of the four words each
  // printed value came from.
  const std::uint32_t dw[4] = {rec.data1, rec.data2, rec.data3, rec.data4};
  for (int i = 0; i < 4; ++i) {
    if (dw[i] != 0) {
      std::snprintf(buf, sizeof buf, ",dw%d=%X", i + 1, dw[i]);
      s += buf;
    }
  }
  std::snprintf(buf, sizeof buf, ",Sub=%X", rec.subtype);
  s += buf;
  // For file-property chunks, data1 is printed a second time as the FI_ value.
  if (rec.type == 4) {
    std::snprintf(buf, sizeof buf, "(File Id), FI_=%X", rec.data1);
    s += buf;
  } else if (rec.type == 1) {
    s += ",atr=" + TextAttrNames(rec.subtype);
    std::snprintf(buf, sizeof buf, ",nb=%d", static_cast<int>(rec.data1));
    s += buf;
  }
  // The payload is read as UTF-16 units, so an odd trailing byte is dropped: a dataSize of 7 gives
  // 3 units. A null pointer or a zero size leaves out the don field.
  if (rec.dataSize != 0 && rec.data != nullptr) {
    s += ",don=";
    s += EscapeDumpText(static_cast<const char16_t*>(rec.data), rec.dataSize / 2);
  }
  // Every line ends in CR LF whatever the platform.
  s += "\r\n";
  return s;
}

void DumpChunk(int chunkNumber, OutputSink& out, const filterkit::ChunkRecord& rec) {
  // The whole line is built before a single Write, so the sink only ever receives complete lines.
  out.Write(DumpLine(chunkNumber, rec));
}

}  // namespace converter
