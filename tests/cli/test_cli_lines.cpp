// digrexsum's building blocks: options, the file hasher, the progress line.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "cli/CliOptions.h"
#include "cli/CliOutput.h"
#include "cli/DigestLines.h"
#include "cli/FileHasher.h"
#include "cli/ProgressLine.h"
#include "engine/QStringPrinter.h"
#include "util/PathCodec.h"

namespace {

TEST(CliOptions, ReadsHashingAndVerifyingCommandLines) {
  // With no arguments the path is "-" (standard input), the type SHA256 and the format the sum
  // form.
  TCliOptions o = ParseCliOptions({});
  EXPECT_EQ(o.Paths, QStringList{QStringLiteral("-")});
  EXPECT_EQ(o.HashingTypes(), HashTypeBit(htSHA256));
  EXPECT_EQ(o.HashingFormat(), vfSUM);

  // "--" ends the options, so the "-c" after it is a path. --format=sfv holds even with two types,
  // and UpperCase is set and true.
  o = ParseCliOptions({"-a", "md5,CRC32", "--format=sfv", "--header", "--crlf", "--upper", "x", "--", "-c"});
  EXPECT_EQ(o.Algorithms, HashTypeBit(htMD5) | HashTypeBit(htCRC32));
  EXPECT_EQ(o.HashingFormat(), vfSFV);
  EXPECT_TRUE(o.Header && o.CrLf && o.UpperCase && *o.UpperCase);
  EXPECT_EQ(o.Paths, (QStringList{"x", "-c"}));

  // Two -a options add up to two types, which turns the default format into tags.
  o = ParseCliOptions({"--algorithms", "ripemd160", "-asha1"});
  EXPECT_EQ(o.HashingFormat(), vfTAG);  // several types
  // "all" and "EVERY" name different sets. Names are matched without regard to case, and
  // "blake3,all" is the union of both.
  EXPECT_EQ(ParseCliOptions({"-a", "all"}).Algorithms, AllHashTypes());
  EXPECT_EQ(ParseCliOptions({"-a", "EVERY"}).Algorithms, KnownHashTypes());
  EXPECT_EQ(ParseCliOptions({"-a", "blake3,all"}).Algorithms, AllHashTypes() | HashTypeBit(htBLAKE3));

  // --quiet, --status and --warn: the last one wins, as with md5sum.
  o = ParseCliOptions({"-c", "--quiet", "--status", "a.sfv", "-"});
  // --status after --quiet clears Quiet. After -c the paths are lists, "-" among them.
  EXPECT_TRUE(o.Check && !o.Quiet && o.Status && !o.Warn);
  EXPECT_EQ(o.Paths, (QStringList{"a.sfv", "-"}));
  o = ParseCliOptions({"-c", "--status", "-w", "--read-special", "-v", "l"});
  // -w after --status clears Status again.
  EXPECT_TRUE(!o.Status && o.Warn && o.ReadSpecial && o.Verbose);
  // The options of the sum tools, bundled as they allow.
  o = ParseCliOptions({"-cw", "--strict", "--ignore-missing", "-j3", "l"});
  // Short options bundle as with the sum tools, and -j takes its value attached.
  EXPECT_TRUE(o.Check && o.Warn && o.Strict && o.IgnoreMissing);
  EXPECT_EQ(o.JobCount(), 3u);
  EXPECT_EQ(o.Paths, QStringList{"l"});
  // -t followed by -b leaves the binary marker on. --jobs takes its value as the next argument.
  o = ParseCliOptions({"-bz", "--tag", "--jobs", "1", "-t", "-b"});
  EXPECT_TRUE(o.BinaryMarker && o.Zero);
  EXPECT_EQ(o.HashingFormat(), vfTAG);
  EXPECT_EQ(o.JobCount(), 1u);
  // --text after --binary turns the marker off.
  EXPECT_FALSE(ParseCliOptions({"-b", "--text"}).BinaryMarker);
  EXPECT_GE(ParseCliOptions({}).JobCount(), 1u);
}

TEST(CliOptions, RefusesWhatCannotBeCarriedOut) {
  // Each entry is refused with ECliUsageError. Among them: checking-only options without -c,
  // hashing-only options with -c, conflicting pairs, a zero or non-numeric job count and options
  // missing their value.
  const QStringList cases[] = {
      {"--bogus"},          {"-a"},           {"-a", "sha3"},        {"-a", ","},
      {"--format", "xml"},  {"--lower", "--upper"}, {"--quiet"},     {"--status", "x"},
      {"-c", "--format=sum", "x"}, {"-c", "--header", "x"}, {"--crlf=yes"},
      {"-c", "--tag", "x"}, {"-c", "-b", "x"}, {"-c", "-t", "x"}, {"-c", "-z", "x"}, {"--strict", "x"},
      {"--ignore-missing"}, {"-w", "x"}, {"-j", "0"}, {"-jx"}, {"--jobs"}, {"-z", "--crlf"}, {"-cq"},
  };
  for (const QStringList& args : cases)
    EXPECT_THROW(ParseCliOptions(args), ECliUsageError) << args.join(u' ').toStdString();
}

TEST(FileHasher, LargeAndSmallFilesGiveWhatOneListGivesInMemory) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // One file below the small-file limit, one well above it (several lane blocks, uneven end).
  for (const qsizetype size : {qsizetype(1000), qsizetype(TFileHasher::LaneBlockSize) * 2 + 12345}) {
    QByteArray data(size, Qt::Uninitialized);
    // Adding i / 977 makes the byte pattern shift over the file, so blocks do not repeat one
    // another.
    for (qsizetype i = 0; i < size; ++i) data[i] = char((i * 131 + i / 977) & 0xFF);
    const QString path = dir.filePath(QStringLiteral("f%1").arg(size));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();

    // The reference digests come from a single in-memory Update over the whole data.
    TDigrexList reference;
    reference.Init(AllHashTypes());
    reference.Update(data.constData(), uint32_t(data.size()));
    reference.Final();
    THashList expected;
    reference.GetResults(expected);

    for (unsigned threads : {1u, 2u}) {
      TFileHasher hasher(threads);
      THashList digests;
      // The same sizes are hashed with 1 and 2 threads, and each must give the reference digests
      // for every type.
      ASSERT_TRUE(hasher.Hash(path, AllHashTypes(), digests).Ok());
      for (THashType t : EveryHashType())
        EXPECT_EQ(digests.GetHash(t), expected.GetHash(t)) << "size " << size << " type " << t << " threads " << threads;
      // The same object again with fewer types: only those come back.
      ASSERT_TRUE(hasher.Hash(path, HashTypeBit(htSHA1), digests).Ok());
      // Types being exactly SHA1 shows the earlier call's results do not linger in digests.
      EXPECT_EQ(digests.Types, HashTypeBit(htSHA1));
      EXPECT_EQ(digests.GetHash(htSHA1), expected.GetHash(htSHA1));
    }
  }
  TFileHasher hasher(2);
  THashList digests;
  // A missing file yields OpenFailed with ENOENT and a non-empty reason. A folder yields EISDIR.
  const TReadResult missing = hasher.Hash(dir.filePath(QStringLiteral("missing")), AllHashTypes(), digests);
  EXPECT_EQ(missing.Outcome, TReadOutcome::OpenFailed);
  EXPECT_EQ(missing.SystemError, ENOENT);
  EXPECT_FALSE(missing.Reason().isEmpty());
  EXPECT_EQ(hasher.Hash(dir.path(), AllHashTypes(), digests).SystemError, EISDIR);
}

TEST(ProgressLine, DrawsOnlyWhenEnabledAndClearsItself) {
  for (const bool enabled : {false, true}) {
    char* buffer = nullptr;
    size_t size = 0;
    // open_memstream collects the output in memory. buffer and size are valid to read only after
    // fclose.
    FILE* stream = open_memstream(&buffer, &size);
    {
      // The inner scope ends the line's life before fclose, so whatever it writes on destruction
      // is captured.
      TProgressLine line(stream, enabled, 0);
      line.FileStarted(QStringLiteral("big.iso"));
      // 50 of 200 bytes is drawn as 25%.
      line.Advance(50, 200);
      EXPECT_EQ(line.Visible(), enabled);
    }
    std::fclose(stream);
    const QByteArray text(buffer, qsizetype(size));
    std::free(buffer);
    if (!enabled) {
      EXPECT_TRUE(text.isEmpty());
      continue;
    }
    EXPECT_TRUE(text.contains("big.iso")) << text.toStdString();
    EXPECT_TRUE(text.contains(" 25%")) << text.toStdString();
    // A carriage return, then the terminal's erase-to-end-of-line sequence.
    EXPECT_TRUE(text.endsWith("\r\x1b[K")) << "the line is taken off when done";
  }
}

// The lines made from bytes are those the list writers make, whatever the name,
// format, style, case and line end; a digest kept as text goes the writers' way.
TEST(DigestLines, EqualTheWritersLines) {
  THashList digests;
  unsigned char bytes[MaxDigestBytes];
  // Filling the whole buffer gives each type a distinct digest of its own length.
  for (int i = 0; i < MaxDigestBytes; ++i) bytes[i] = static_cast<unsigned char>(i * 53 + 7);
  const THashTypes types = HashTypeBit(htCRC32) | HashTypeBit(htMD5) | HashTypeBit(htSHA256) | HashTypeBit(htED2K);
  for (THashType t : HashTypesIn(types)) digests.SetDigest(t, bytes);
  // MD4 is kept as mixed-case text, not bytes, to check that text digests get the same case
  // handling.
  digests.SetHash(htMD4, QStringLiteral("0123ABCDef"));
  // Plain names, names that need escaping, bytes that are not UTF-8 (turned into a name by
  // DecodePath), other UTF-8 and an empty name.
  const QString names[] = {QStringLiteral("plain/file.txt"), QStringLiteral("back\\slash"),
                           QStringLiteral("line\nbreak\r"), DecodePath(QByteArray("caf\xE9 \xF0\x9D\x84\x9E")),
                           QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"), QString()};
  // 3 formats × 3 styles × 3 line ends × 2 MD5 cases give 54 writers, each tried on all six names.
  for (TVerificationFormat format : {vfSUM, vfTAG, vfSFV})
    for (TLineStyle style : {TLineStyle{false, true}, TLineStyle{true, true}, TLineStyle{false, false}})
      for (const QByteArray& lineEnd : {QByteArray("\n"), QByteArray("\r\n"), QByteArray(1, '\0')})
        for (bool upperMd5 : {false, true}) {
          // MD5 follows the loop's choice and CRC32 is always upper. Every other type stays lower.
          const auto upper = [upperMd5](THashType t) { return t == htMD5 ? upperMd5 : t == htCRC32; };
          TDigestLines lines(format, style, lineEnd, upper);
          for (const QString& name : names) {
            QByteArray expected;
            // Expected: one line per type in HashTypesIn order, built by the list writers'
            // functions, encoded with EncodePath and ended with lineEnd. Append must give the same
            // bytes in one call.
            for (THashType t : HashTypesIn(types | HashTypeBit(htMD4)))
              expected += EncodePath(FormatDigestLine(format, t, ApplyDigestCase(digests.GetHash(t), upper(t)), name,
                                                      style)) + lineEnd;
            QByteArray made;
            lines.Append(made, name, types | HashTypeBit(htMD4), digests);
            ASSERT_EQ(made, expected) << int(format) << " " << name.toStdString();
          }
        }
}

// Batched or not, results and messages sharing one stream stay in their order.
TEST(CliOutput, MessagesKeepTheirPlaceAmongBatchedLines) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const bool toPipe : {false, true}) {
    int handles[2] = {-1, -1};
    if (toPipe) {
      ASSERT_EQ(::pipe(handles), 0);
    } else {
      // In the file case, a writing and a separate reading descriptor are opened on the same file.
      handles[1] = ::open(QFile::encodeName(dir.filePath(QStringLiteral("out"))).constData(),
                          O_RDWR | O_CREAT | O_TRUNC, 0600);
      handles[0] = ::open(QFile::encodeName(dir.filePath(QStringLiteral("out"))).constData(), O_RDONLY);
    }
    // out works on a duplicate of the descriptor err uses, so both streams land in one byte
    // sequence and any message written out of place shows.
    FILE* out = ::fdopen(::dup(handles[1]), "w");
    FILE* err = ::fdopen(handles[1], "w");
    QByteArray expected;
    {
      TProgressLine progress(err, false);
      TCliOutput output(out, err, progress);
      output.Batch(true);
      for (int i = 0; i < 300; ++i) {
        const QByteArray line = QByteArray::number(i) + ' ' + QByteArray(i % 50, 'x') + '\n';
        output.LineBytes(line);
        expected += line;
        if (i % 97 == 5) {
          output.Message(QStringLiteral("note %1").arg(i));
          expected += "digrexsum: note " + QByteArray::number(i) + '\n';
        }
      }
      EXPECT_EQ(output.Finish(), 0);
    }
    // Closing both writers releases every write descriptor, so a pipe's read end sees end of file.
    std::fclose(out);
    std::fclose(err);
    // Every writer is closed: the reads end at what was written.
    QByteArray written;
    char chunk[4096];
    // Reads until read returns 0 (end) or fails.
    for (ssize_t n; (n = ::read(handles[0], chunk, sizeof chunk)) > 0;) written.append(chunk, n);
    ::close(handles[0]);
    EXPECT_EQ(written, expected) << "pipe " << toPipe;
  }
}

}  // namespace
