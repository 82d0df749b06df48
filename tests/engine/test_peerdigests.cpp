// Each type after the ten against the tool that users check it with, on sizes around
// the algorithms' block and chunk edges and across one ED2K chunk. A tool that is not
// installed skips its case, saying so.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include "engine/Digrex.h"

namespace {

// Program is looked up on the search path at test time. Arguments go before the file name.
struct TPeer {
  THashType Type;
  const char* Program;
  QStringList Arguments;  // the file's name follows
};

// Lets the test framework print a parameter as its type name.
void PrintTo(const TPeer& peer, std::ostream* out) { *out << HashTypeToName(peer.Type).toStdString(); }

const qsizetype Sizes[] = {0, 1, 63, 64, 65, 1023, 1024, 1025, 1048577, 9728001};

class PeerDigests : public ::testing::TestWithParam<TPeer> {
 protected:
  // Builds the data once per suite from an xorshift sequence and writes one file per size. Every
  // file is a prefix of the same bytes.
  static void SetUpTestSuite() {
    Folder = new QTemporaryDir();
    ASSERT_TRUE(Folder->isValid());
    // Sizes ends with the largest size, so the buffer covers every file.
    Data = new QByteArray(Sizes[std::size(Sizes) - 1], Qt::Uninitialized);
    uint32_t x = 2463534242u;
    for (char& b : *Data) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      b = static_cast<char>(x);
    }
    for (qsizetype size : Sizes) {
      QFile file(Folder->filePath(FileName(size)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      ASSERT_EQ(file.write(Data->constData(), size), size);
    }
  }
  // Nulling the pointers leaves no dangling statics if the suite is set up again.
  static void TearDownTestSuite() {
    delete Data;
    delete Folder;
    Data = nullptr;
    Folder = nullptr;
  }

  // No run of hex digits as long as a digest, so the digest is the only match.
  static QString FileName(qsizetype size) { return QStringLiteral("n%1").arg(size); }

  // Feeds 100003-byte pieces. For 1048577 bytes that is ten full pieces and a last one of 48547.
  static QString Ours(THashType type, qsizetype size) {
    auto digester = TDigrex::CreateByType(type);
    digester->Init();
    // Pieces of an odd size, so the library's own buffering is crossed too.
    for (qsizetype at = 0; at < size; at += 100003)
      digester->Update(Data->constData() + at, static_cast<uint32_t>(std::min<qsizetype>(100003, size - at)));
    digester->Final();
    return digester->DigestText();
  }

  static QString Theirs(const TPeer& peer, const QString& program, qsizetype size) {
    QProcess process;
    process.setWorkingDirectory(Folder->path());
    process.start(program, QStringList(peer.Arguments) << FileName(size));
    // A timeout after 60 seconds or a non-zero exit gives "(failed)". That is not a hex digest, so
    // the comparison fails.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return QStringLiteral("(failed)");
    // For example, SHA224's 28 bytes need exactly 56 digits. The word boundaries keep a longer hex
    // run from matching part-way.
    const int digits = 2 * HashTypeInfo(peer.Type).DigestBytes;
    const QRegularExpression digest(QStringLiteral("\\b[0-9a-fA-F]{%1}\\b").arg(digits));
    return digest.match(QString::fromLatin1(process.readAllStandardOutput())).captured(0);
  }

  static QTemporaryDir* Folder;
  static QByteArray* Data;
};
QTemporaryDir* PeerDigests::Folder = nullptr;
QByteArray* PeerDigests::Data = nullptr;

TEST_P(PeerDigests, SameDigestOnEverySize) {
  const TPeer& peer = GetParam();
  const QString program = QStandardPaths::findExecutable(QString::fromLatin1(peer.Program));
  // A missing program skips the whole parameter rather than failing it.
  if (program.isEmpty()) GTEST_SKIP() << peer.Program << " is not installed";
  for (qsizetype size : Sizes) {
    SCOPED_TRACE(std::to_string(size) + " bytes");
    EXPECT_EQ(Ours(peer.Type, size), Theirs(peer, program, size));
  }
}

INSTANTIATE_TEST_SUITE_P(
    ExtraTypes, PeerDigests,
    ::testing::Values(TPeer{htSHA224, "sha224sum", {}}, TPeer{htSHA384, "sha384sum", {}},
                      TPeer{htSHA3_224, "openssl", {"dgst", "-sha3-224"}},
                      TPeer{htSHA3_256, "openssl", {"dgst", "-sha3-256"}},
                      TPeer{htSHA3_384, "openssl", {"dgst", "-sha3-384"}},
                      TPeer{htSHA3_512, "openssl", {"dgst", "-sha3-512"}}, TPeer{htBLAKE2b, "b2sum", {}},
                      TPeer{htBLAKE2s, "openssl", {"dgst", "-blake2s256"}}, TPeer{htBLAKE3, "b3sum", {}},
                      TPeer{htXXH32, "xxhsum", {"-H0"}}, TPeer{htXXH64, "xxhsum", {"-H1"}},
                      TPeer{htXXH128, "xxhsum", {"-H2"}}, TPeer{htXXH3, "xxhsum", {"-H3"}},
                      TPeer{htCRC32C, "rhash", {"--crc32c"}}),
    [](const ::testing::TestParamInfo<TPeer>& info) {
      // Parameter names may not contain '-', so "SHA3-224" becomes "SHA3_224".
      return HashTypeToName(info.param.Type).replace(u'-', u'_').toStdString();
    });

}  // namespace
