// Lists written by the peers, tagged and untagged, verified by digrexsum -c: each
// peer that is installed writes its list of a few files, every line must be OK,
// and a file changed since must be FAILED. Where several types share a digest's
// length (64 digits: SHA256, SHA3-256, BLAKE2s, BLAKE3), the right one must be found.
#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "cli/CliRunner.h"

namespace {

// One row of the test table: the peer program to run, the options written before the file names,
// and the name the list is saved under before digrexsum -c reads it.
struct TPeerList {
  const char* Program;
  QStringList Arguments;  // the files' names follow
  const char* ListName;   // the list's name decides first, where it tells
};

// Google Test finds this printer by argument lookup and uses it to show a failing parameter as the
// shell command that wrote the list, e.g. "xxhsum -H1 > x.xxh64".
void PrintTo(const TPeerList& peer, std::ostream* out) {
  *out << peer.Program << ' ' << peer.Arguments.join(u' ').toStdString() << " > " << peer.ListName;
}

// The order matters: the test writes Files[0] with a short text, Files[1] with no bytes and
// Files[2] with 3000 bytes, and then changes only Files[2].
const QStringList Files = {QStringLiteral("a"), QStringLiteral("empty"), QStringLiteral("c")};

class PeerLists : public TCliFolderTest, public ::testing::WithParamInterface<TPeerList> {
 protected:
  // The verdict of each listed name; several lines of one name must agree.
  static std::map<QByteArray, QByteArray> Verdicts(const QByteArray& out, int& lines) {
    // The map is keyed by the listed name, so several lines of one file collapse into one entry
    // while lines still counts each of them.
    std::map<QByteArray, QByteArray> verdicts;
    lines = 0;
    for (const QByteArray& line : out.split('\n')) {
      if (line.isEmpty()) continue;
      ++lines;
      // The last ": " is the split, so a name that itself holds ": " stays whole; "c: FAILED"
      // gives colon 1, name "c" and verdict "FAILED".
      const qsizetype colon = line.lastIndexOf(": ");
      const QByteArray name = line.left(colon);
      const QByteArray verdict = line.mid(colon + 2);
      // A second verdict that differs replaces both with "(disagrees)", which can equal neither
      // "OK" nor "FAILED", so the comparisons below fail on it.
      if (verdicts.count(name) != 0 && verdicts[name] != verdict) verdicts[name] = "(disagrees)";
      else verdicts[name] = verdict;
    }
    return verdicts;
  }
};

TEST_P(PeerLists, VerifyAndTellAChangedFile) {
  const TPeerList& peer = GetParam();
  const QString program = Tool(peer.Program);
  // Tool gives an empty path when the peer is not found, and the case is skipped rather than
  // failed.
  if (program.isEmpty()) GTEST_SKIP() << peer.Program << " is not installed";
  Write(Files[0], "hello\n");
  Write(Files[1], {});
  Write(Files[2], QByteArray(3000, 'c'));
  // Running in Dir makes the peer list the files by the bare names that Verdicts keys on and that
  // the checks below look up.
  const TRun written = RunTool(program, peer.Arguments + Files, Dir.path());
  // A nonzero exit means this peer rejected the options, so the case is skipped.
  if (written.Code != 0) GTEST_SKIP() << peer.Program << " does not know these options: " << written.Err.toStdString();
  const QString list = QString::fromLatin1(peer.ListName);
  Write(list, written.Out);
  int listed = 0;
  // Blank lines and lines starting with ';' are not counted; every other line of the list must
  // give exactly one line of -c output.
  for (const QByteArray& line : written.Out.split('\n'))
    if (!line.isEmpty() && !line.startsWith(';')) ++listed;

  int lines = 0;
  const TRun good = Sum({QStringLiteral("-c"), list}, Dir.path());
  EXPECT_EQ(good.Code, 0) << good.Out.toStdString() << good.Err.toStdString();
  const std::map<QByteArray, QByteArray> ok = Verdicts(good.Out, lines);
  EXPECT_EQ(lines, listed);
  // A file with no verdict is compared as "", so it fails and names the file, where a plain at()
  // would throw.
  for (const QString& file : Files) EXPECT_EQ(ok.count(file.toLatin1()) ? ok.at(file.toLatin1()) : "", "OK") << file.toStdString();

  // The size stays at 3000 bytes and only the last byte changes, so the mismatch can only be found
  // through the digest.
  Write(Files[2], QByteArray(2999, 'c') + 'd');
  const TRun changed = Sum({QStringLiteral("-c"), list}, Dir.path());
  // Exit code 1 is expected once any listed file fails.
  EXPECT_EQ(changed.Code, 1);
  const std::map<QByteArray, QByteArray> after = Verdicts(changed.Out, lines);
  EXPECT_EQ(lines, listed);
  // Comparing the whole map also fails on an extra name or on a "(disagrees)" entry.
  const std::map<QByteArray, QByteArray> expected = {{"a", "OK"}, {"empty", "OK"}, {"c", "FAILED"}};
  EXPECT_EQ(after, expected) << changed.Out.toStdString();
}

// Turns a brace list of Latin-1 words into the QStringList that TPeerList holds, keeping their
// order.
QStringList Args(std::initializer_list<const char*> words) {
  QStringList list;
  for (const char* word : words) list << QString::fromLatin1(word);
  return list;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Peers, PeerLists, ::testing::Values(
    TPeerList{"b2sum", {}, "list"},
    TPeerList{"b2sum", Args({"--tag"}), "list"},
    TPeerList{"b2sum", {}, "B2SUMS"},
    TPeerList{"b3sum", {}, "list"},
    TPeerList{"b3sum", {}, "B3SUMS"},
    TPeerList{"b3sum", {}, "x.b3"},
    TPeerList{"xxhsum", Args({"-H0"}), "list"},
    TPeerList{"xxhsum", Args({"-H0", "--tag"}), "list"},
    TPeerList{"xxhsum", Args({"-H1"}), "list"},
    TPeerList{"xxhsum", Args({"-H1"}), "x.xxh64"},
    TPeerList{"xxhsum", Args({"-H1", "--tag"}), "list"},
    TPeerList{"xxhsum", Args({"-H2"}), "list"},
    TPeerList{"xxhsum", Args({"-H2"}), "x.xxh128"},
    TPeerList{"xxhsum", Args({"-H2", "--tag"}), "list"},
    TPeerList{"xxhsum", Args({"-H3"}), "list"},
    TPeerList{"xxhsum", Args({"-H3"}), "x.xxh3"},
    TPeerList{"xxhsum", Args({"-H3", "--tag"}), "list"},
    TPeerList{"sha224sum", {}, "list"},
    TPeerList{"sha224sum", Args({"--tag"}), "list"},
    TPeerList{"sha384sum", {}, "list"},
    TPeerList{"sha384sum", Args({"--tag"}), "list"},
    TPeerList{"cksum", Args({"-a", "blake2b", "--untagged"}), "list"},
    TPeerList{"cksum", Args({"-a", "blake2b"}), "list"},
    TPeerList{"cksum", Args({"-a", "sha224"}), "list"},
    TPeerList{"cksum", Args({"-a", "sha3", "-l", "256", "--untagged"}), "list"},
    TPeerList{"cksum", Args({"-a", "sha3", "-l", "256"}), "list"},
    TPeerList{"openssl", Args({"dgst", "-sha3-256"}), "list"},
    TPeerList{"openssl", Args({"dgst", "-sha3-512"}), "list"},
    TPeerList{"openssl", Args({"dgst", "-r", "-sha3-256"}), "x.sha3-256"},
    TPeerList{"openssl", Args({"dgst", "-r", "-sha3-256"}), "list"},
    TPeerList{"openssl", Args({"dgst", "-blake2b512"}), "list"},
    TPeerList{"openssl", Args({"dgst", "-blake2s256"}), "list"},
    TPeerList{"openssl", Args({"dgst", "-r", "-blake2s256"}), "list"},
    TPeerList{"openssl", Args({"dgst", "-sha384"}), "list"},
    TPeerList{"rhash", Args({"--sha3-256"}), "list"},
    TPeerList{"rhash", Args({"--sha3-224"}), "x.sha3-224"},
    TPeerList{"rhash", Args({"--blake2s"}), "list"},
    TPeerList{"rhash", Args({"--crc32c"}), "list"},
    TPeerList{"rhash", Args({"--bsd", "--sha224", "--sha384", "--sha3-256", "--sha3-512", "--blake2b", "--blake2s",
                             "--crc32c"}), "list"},
    TPeerList{"rhash", Args({"--crc32c", "--sha3-384", "--blake2b"}), "list"}));
// clang-format on

}  // namespace
