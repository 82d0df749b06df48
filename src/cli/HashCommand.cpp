// Hashing: every named file, every file below a named folder, or standard input.
#include <sys/stat.h>

#include <cstring>

#include "cli/DigestLines.h"
#include "cli/DigrexSum.h"
#include "cli/FileJobs.h"
#include "cli/JsonLines.h"
#include "checksums/VerificationWriter.h"
#include "util/FolderWalk.h"
#include "util/PathCodec.h"

namespace {

class THashRun {
 public:
  THashRun(const TCliOptions& options, TCliOutput& output)
      : Options_(options),
        Output_(output),
        Types_(options.HashingTypes()),
        Format_(options.HashingFormat()),
        Style_{options.BinaryMarker, !options.Zero},
        LineEnd_(options.Zero ? QByteArray(1, '\0') : options.CrLf ? QByteArray("\r\n") : QByteArray("\n")),
        Lines_(Format_, Style_, LineEnd_, [this](THashType t) { return Options_.UpperDigest(Format_, t); }),
        Jobs_(options.JobCount(), output.Progress()) {
    Output_.LineEnd = LineEnd_;
    // A system call per file cost more than the digests of a small one.
    Output_.Batch(true);
    Jobs_.BeforeWait([this] { Output_.Flush(); });
  }

  int Run() {
    if (Options_.Header) Output_.Line(VerificationHeaderLine(Format_ == vfSFV ? vfSFV : vfSUM));
    for (const QString& path : Options_.Paths) HashPath(path);
    Jobs_.Finish();
    return Failed_ ? ceFailed : ceOk;
  }

 private:
  void Fail(const QString& message) {
    Jobs_.Then([this, message] {
      Output_.Message(message);
      Failed_ = true;
    });
  }

  void HashPath(const QString& path) {
    struct stat st {};
    if (path != QLatin1String("-") && ::stat(EncodePath(path).constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
      // Only regular files of a folder are read: a pipe or device there was not named by
      // the user and may never end. A folder that cannot be listed is a failure too, so
      // that the exit status never claims a whole tree that was not read.
      WalkFolder(
          path, [this](const QString& file) { HashFile(file, true); },
          [this](const QString& folder, int error) {
            Fail(QStringLiteral("%1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(error))));
          });
      return;
    }
    HashFile(path, false);
  }

  void HashFile(const QString& name, bool regularOnly) {
    if (Format_ == vfSFV && !Options_.Zero && (name.contains(u'\n') || name.contains(u'\r'))) {
      // An SFV line has no way to carry a line break; writing it would split the line.
      Fail(QStringLiteral("%1: a name with a line break cannot be written as SFV").arg(name));
      return;
    }
    if (Format_ == vfSFV && (name.endsWith(u' ') || name.endsWith(u'\t'))) {
      // Read back, the blanks before the digest would be taken for the gap.
      Fail(QStringLiteral("%1: a name ending in a blank cannot be written as SFV").arg(name));
      return;
    }
    TFileJob job;
    job.Paths << name;
    job.Types = Types_;
    job.RegularOnly = regularOnly;
    Jobs_.Submit(std::move(job), [this](const TFileJob& done) { Report(done); });
  }

  void Report(const TFileJob& job) {
    const QString& name = job.Paths.first();
    if (!job.Result.Ok()) {
      Output_.Message(QStringLiteral("%1: %2").arg(name, job.Result.Reason()));
      Failed_ = true;
      return;
    }
    if (!Options_.Json) {
      // Formatting a text per line cost more than the digests of a small file.
      QByteArray bytes;
      Lines_.Append(bytes, name, Types_, job.Digests);
      Output_.LineBytes(bytes);
      return;
    }
    QStringList lines;
    for (THashType t : HashTypesIn(Types_)) {
      const QString digest = ApplyDigestCase(job.Digests.GetHash(t), Options_.UpperDigest(Format_, t));
      lines << TJsonLine().Add("name", name).Add("type", HashTypeToName(t)).Add("actual", digest).Text();
    }
    Output_.Lines(lines);
  }

  const TCliOptions& Options_;
  TCliOutput& Output_;
  const THashTypes Types_;
  const TVerificationFormat Format_;
  const TLineStyle Style_;
  const QByteArray LineEnd_;
  TDigestLines Lines_;
  TFileJobs Jobs_;
  bool Failed_ = false;
};

}  // namespace

int RunHashing(const TCliOptions& options, TCliOutput& output) { return THashRun(options, output).Run(); }
