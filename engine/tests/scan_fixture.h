#pragma once
// Running a scan in a test folder and reading its result file back.
#include <memory>
#include <sstream>

#include "common/text.h"
#include "engine/scan.h"
#include "test_util.h"

namespace enginetest {

// Records the events of a scan as "phase:<text>" and "meter/max".
struct EventLog : cullaro::TScanEvents::ISink {
  std::vector<std::string> events;
  void PhaseEvent(const std::u16string& d) override { events.push_back("phase:" + N(d)); }
  void ProgressEvent(int32_t meter, int32_t max) override {
    events.push_back(std::to_string(meter) + "/" + std::to_string(max));
  }
};

struct ScanRun {
  TempDir dir;
  cullaro::TStopList stopList;
  cullaro::TScanEvents events;
  EventLog log;
  cullaro::TScanContext ctx;
  cullaro::TScanResult result;
  std::u16string text;
  int fileNumber = 0;

  ScanRun() {
    stopList.LoadDefault(0);
    ctx.stopList = &stopList;
    ctx.ruleFolder = U(DataFolder());
    ctx.makeDBName = [this] { return dir.U("FAMW" + std::to_string(fileNumber++) + ".DB"); };
    events.SetSink(&log);
    events.Attach(ctx);
  }

  // Scans the text as the engine object's ScanText prepares it: lower-cased, one blank appended.
  void ScanText(const std::u16string& raw) {
    text = common::ToLowerSimple(raw) + u" ";
    ctx.text = text;
    cullaro::ScanDocument(ctx, result);
  }

  std::vector<std::string> Words() const {
    std::vector<std::string> out;
    for (const auto& w : result.words)
      out.push_back(N(text.substr(static_cast<size_t>(w.start - 1), static_cast<size_t>(w.end - w.start + 1))));
    return out;
  }

  // Every candidate: "id term freq [positions] {forms} nested?"
  std::vector<std::string> Candidates() {
    std::vector<std::string> out;
    auto& db = *result.database;
    for (int32_t id = 0; id < db.TermCount(); ++id) {
      std::ostringstream line;
      line << id << " " << N(db.GetTerm(id)) << " @";
      for (int k = 0; db.GetPosition(id, k) >= 0; ++k) line << (k ? "," : "") << db.GetPosition(id, k);
      std::u16string forms = db.GetForms(id);
      std::string f = N(forms);
      for (size_t p; (p = f.find("\r\n")) != std::string::npos;) f.replace(p, 2, p + 2 == f.size() ? "" : "|");
      line << " [" << f << "]";
      if (db.GetFrequency(id) < 0) line << " nested";
      out.push_back(line.str());
    }
    return out;
  }
};

// The schema of a result file (by name: the gathered scan makes its indexes last) and every row of every table,
// in rowid order, as text.
inline std::vector<std::string> DumpTables(common::TSQLiteBinding& db) {
  std::vector<std::string> out;
  for (const char16_t* sql : {u"SELECT 'S', type, name, tbl_name, sql FROM sqlite_master ORDER BY name;",
                              u"SELECT 'T', id, term, frequency, iLen FROM terms ORDER BY rowid;",
                              u"SELECT 'P', id, pos, '', '' FROM positions ORDER BY rowid;",
                              u"SELECT 'F', id, form, '', '' FROM lstforms ORDER BY rowid;",
                              u"SELECT 'D', id, '', '', '' FROM deletedterms ORDER BY id;"}) {
    db.Query(sql, [&](sqlite3_stmt* s) {
      std::string row;
      for (int c = 0; c < 5; ++c) row += N(db.ColumnText(s, c)) + "|";
      out.push_back(row);
      return true;
    });
  }
  return out;
}

}  // namespace enginetest
