/*
 * Writes one segment's links in one of two forms. The table form is a line per link: cost, the a-b
 * item counts, then the ids from each side. The cesAlign form is XML whose link elements list both
 * sides' ids in xtargets, separated by ';'. Each link's type gives the item count per side, and
 * first1 and first2 give the starting items. Ids are escaped only in the XML form.
 */
#include "aligner/output.h"

#include "common/markup_escape.h"

namespace tandal {

namespace {
// Sentence ids go into the xtargets attribute.
constexpr auto kAttribute = common::MarkupPlace::Attribute;
}  // namespace

void WriteAlignment(TextOut& out, const Alignment& alignment, const Sequence& seq1, const Sequence& seq2,
                    bool ces_output) {
  if (ces_output) {
    out.Write("<!DOCTYPE cesAlign PUBLIC \"-//CES//DTD XML cesAlign//EN\" \"DTD/xcesAlign.dtd\">\n");
    out.Write("<cesAlign version=\"1.14\" type=\"sent\" fromDoc=\"\" toDoc=\"\">\n");
    out.Write(" <linkList>\n");
    out.Write("  <linkGrp>\n");
  }
  std::string line;
  for (const Link& link : alignment.links) {
    const CoupleType& couple = Couple(link.type);
    line.clear();
    if (ces_output) {
      line += "   <link xtargets=\"";
      for (int k = 0; k < couple.a; ++k) {
        if (k) line += ' ';
        // Ids are escaped for use inside an attribute value.
        line += common::EscapeXml(seq1.items[static_cast<size_t>(link.first1 + k)].id, kAttribute);
      }
      line += ';';
      for (int k = 0; k < couple.b; ++k) {
        if (k) line += ' ';
        line += common::EscapeXml(seq2.items[static_cast<size_t>(link.first2 + k)].id, kAttribute);
      }
      line += Format("\" certainty=\"%.2f\"></link>\n", link.cost);
    } else {
      // Example: a 2-1 link costing -12.34 gives "   -12.34\t2-1\t a3 a4\t b3". An empty side
      // leaves only its tab.
      line += Format("%9.2f\t%1d-%1d\t", link.cost, couple.a, couple.b);
      for (int k = 0; k < couple.a; ++k) {
        line += ' ';
        line += seq1.items[static_cast<size_t>(link.first1 + k)].id;
      }
      line += '\t';
      for (int k = 0; k < couple.b; ++k) {
        line += ' ';
        line += seq2.items[static_cast<size_t>(link.first2 + k)].id;
      }
      line += '\n';
    }
    out.Write(line);
  }
  if (ces_output) {
    out.Write("  </linkGrp>\n");
    out.Write(" </linkList>\n");
    out.Write("</cesAlign>\n");
  }
}

}  // namespace tandal
