// digrexsum on file systems nobody meant to give it: link loops, pipes and devices,
// unreadable entries, files that change while read, names that are not UTF-8, deep
// paths and crowded folders: its wording, its output lines and its exit status. What
// the file reader makes of each file is tested with it (tests/worker/test_filereader).
// The program runs with the exact bytes of its arguments, and a run that does not end
// in time counts as a hang.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "cli/FileHasher.h"
#include "checksums/VerificationWriter.h"
#include "cli/FileJobs.h"
#include "cli/ProgressLine.h"
#include "engine/QStringPrinter.h"
#include "util/PathCodec.h"
#include "reader/ScratchFiles.h"
#include "support/DeepFolders.h"
#include "support/Faults.h"

extern char** environ;

namespace {

struct TRun {
  int Code = -1;  // -1: killed after the time allowed
  QByteArray Out;
  QByteArray Err;
};

QByteArray ReadAll(const QByteArray& path) {
  QFile file(DecodePath(path));
  QByteArray data;
  const int fd = ::open(path.constData(), O_RDONLY);
  if (fd >= 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) data = file.readAll();
  return data;
}

// Runs a program with arguments given as bytes; standard input is /dev/null.
TRun RunRaw(const QByteArray& program, const std::vector<QByteArray>& args, const QByteArray& scratch,
            int seconds = 120) {
  const QByteArray outPath = scratch + "/.out", errPath = scratch + "/.err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv{const_cast<char*>(program.constData())};
  for (const QByteArray& a : args) argv.push_back(const_cast<char*>(a.constData()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  TRun run;
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << program.constData();
    return run;
  }
  QElapsedTimer clock;
  clock.start();
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (clock.elapsed() > seconds * 1000) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ADD_FAILURE() << "digrexsum did not end within " << seconds << " s";
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Out = ReadAll(outPath);
  run.Err = ReadAll(errPath);
  return run;
}

// Output lines as a set; each must be unique.
std::set<QByteArray> Lines(const QByteArray& out) {
  std::set<QByteArray> lines;
  for (const QByteArray& line : out.split('\n'))
    if (!line.isEmpty()) {
      EXPECT_TRUE(lines.insert(line).second) << "repeated: " << line.constData();
    }
  return lines;
}

class HostileFsCli : public ::testing::Test {
 protected:
  void TearDown() override { ::chmod(Path("t/locked").constData(), 0755); }
  QByteArray Path(const char* relative) const { return Scratch.Path(relative); }
  TRun Sum(const std::vector<QByteArray>& args, int seconds = 120) const {
    return RunRaw(DIGREXSUM_PATH, args, Scratch.Root, seconds);
  }

  TScratchFolder Scratch;
};

constexpr char AbcCrc[] = "352441c2";

TEST_F(HostileFsCli, LinkLoopsAreWalkedOnce) {
  MakeFolder(Path("t"));
  MakeFolder(Path("t/sub"));
  MakeFile(Path("t/a.txt"), "abc");
  MakeFile(Path("t/sub/b.txt"), "abc");
  ASSERT_EQ(::symlink("..", Path("t/sub/up").constData()), 0);
  ASSERT_EQ(::symlink(Path("t").constData(), Path("t/sub/top").constData()), 0);
  ASSERT_EQ(::symlink("loop2", Path("t/loop1").constData()), 0);  // a link loop of its own: a dangling name
  ASSERT_EQ(::symlink("loop1", Path("t/loop2").constData()), 0);
  const TRun run = Sum({"--lower", "-a", "crc32", Path("t")}, 30);
  const std::set<QByteArray> lines = Lines(run.Out);
  EXPECT_EQ(lines, (std::set<QByteArray>{QByteArray(AbcCrc) + "  " + Path("t/a.txt"),
                                         QByteArray(AbcCrc) + "  " + Path("t/sub/b.txt")}))
      << run.Out.constData();
  // The two links that lead nowhere are told, and the run fails.
  EXPECT_TRUE(run.Err.contains(Path("t/loop1") + ": ")) << run.Err.constData();
  EXPECT_TRUE(run.Err.contains(Path("t/loop2") + ": ")) << run.Err.constData();
  EXPECT_EQ(run.Code, 1);
}

TEST_F(HostileFsCli, PipesSocketsAndDevicesInAFolderAreRefusedAtOnce) {
  MakeFolder(Path("t"));
  MakeFile(Path("t/a.txt"), "abc");
  ASSERT_EQ(::mkfifo(Path("t/pipe").constData(), 0600), 0);  // no writer: reading would wait for ever
  MakeSocket(Path("t/socket"));
  ASSERT_EQ(::symlink("/dev/zero", Path("t/zero").constData()), 0);  // would never end
  ASSERT_EQ(::symlink("/dev/null", Path("t/null").constData()), 0);

  const TRun run = Sum({"--lower", "-a", "crc32", Path("t")}, 30);
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(Lines(run.Out), std::set<QByteArray>{QByteArray(AbcCrc) + "  " + Path("t/a.txt")}) << run.Out.constData();
  for (const char* name : {"t/pipe", "t/socket", "t/zero", "t/null"})
    EXPECT_TRUE(run.Err.contains(Path(name) + ": not a regular file")) << name << run.Err.constData();

  // Named by the user, a device is read as the sum tools read it.
  const TRun named = Sum({"--lower", "-a", "crc32", "/dev/null"}, 30);
  EXPECT_EQ(named.Code, 0) << named.Err.constData();
  EXPECT_EQ(named.Out, "00000000  /dev/null\n");
}

TEST_F(HostileFsCli, UnreadableFilesAndFoldersFailTheRun) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop the administrator";
  MakeFolder(Path("t"));
  MakeFolder(Path("t/locked"));
  MakeFile(Path("t/locked/x.txt"), "x");
  MakeFile(Path("t/secret.txt"), "s");
  MakeFile(Path("t/a.txt"), "abc");
  ASSERT_EQ(::chmod(Path("t/locked").constData(), 0), 0);
  ASSERT_EQ(::chmod(Path("t/secret.txt").constData(), 0), 0);
  const TRun run = Sum({"--lower", "-a", "crc32", Path("t")}, 30);
  ::chmod(Path("t/locked").constData(), 0755);
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(Lines(run.Out), std::set<QByteArray>{QByteArray(AbcCrc) + "  " + Path("t/a.txt")});
  EXPECT_TRUE(run.Err.contains(Path("t/locked") + ": Permission denied")) << run.Err.constData();
  EXPECT_TRUE(run.Err.contains(Path("t/secret.txt") + ": Permission denied")) << run.Err.constData();
}

TEST_F(HostileFsCli, FilesThatChangeWhileReadOrQueued) {
  // What becomes of every change is the reader's (test_filereader); here, how digrexsum words it.
  const QByteArray data(3 * int(TFileHasher::LaneBlockSize) + 5, 'q');
  TFileHasher hasher;
  THashList digests;
  const QByteArray path = Path("moving.bin");
  const THashTypes types = HashTypeBit(htCRC32) | HashTypeBit(htSHA1);

  MakeFile(path, data);
  hasher.OnProgress = [&](uint64_t done, uint64_t) {
    if (done == TFileHasher::LaneBlockSize) {
      ASSERT_EQ(::truncate(path.constData(), 1000), 0);
    }
  };
  const TReadResult cut = hasher.Hash(DecodePath(path), types, digests);
  EXPECT_EQ(cut.Outcome, TReadOutcome::Changed);
  EXPECT_EQ(cut.Reason(), QStringLiteral("file changed while it was read"));
  EXPECT_TRUE(digests.GetHash(htCRC32).isEmpty());

  // Removed before its turn, as when a folder's file goes between listing and reading.
  hasher.OnProgress = nullptr;
  ASSERT_EQ(::unlink(path.constData()), 0);
  const TReadResult gone = hasher.Hash(DecodePath(path), types, digests);
  EXPECT_EQ(gone.SystemError, ENOENT);
  EXPECT_EQ(gone.Reason(), QStringLiteral("No such file or directory"));
}

TEST_F(HostileFsCli, ContentThatEndsBeforeItsSizeFailsTheRun) {
  // A file cut and written again while read: the content ends early, the size stays.
  // The reads are made to end by the fault library preloaded into digrexsum.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's runtime must come first; no library can be preloaded";
#endif
  const QByteArray path = Path("rewritten.bin");
  MakeFile(path, QByteArray(3 * int(TFileHasher::LaneBlockSize), 'r'));
  ::setenv("LD_PRELOAD", FAULTS_LIBRARY, 1);
  ::setenv("DIGREX_READ_FAULT", "end:300000:" + path, 1);
  const TRun run = Sum({"-a", "md5", path});
  ::unsetenv("LD_PRELOAD");
  ::unsetenv("DIGREX_READ_FAULT");
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(run.Out, QByteArray());
  EXPECT_TRUE(run.Err.endsWith(path + ": file changed while it was read\n")) << run.Err.constData();
}

TEST_F(HostileFsCli, NoThreadsLeftForJobsOrLanes) {
  // As under a small `ulimit -u`: the jobs run on the calling thread, in order.
  if (!ThreadFaultWorks()) GTEST_SKIP() << "thread starts cannot be intercepted here (a sanitizer's runtime has them)";
  std::vector<QByteArray> names;
  for (int i = 0; i < 5; ++i) {
    names.push_back(Path(("f" + std::to_string(i)).c_str()));
    MakeFile(names.back(), QByteArray(i * 100000, char('a' + i)));
  }
  for (const int allowed : {0, 1}) {
    ThreadFaultAllow(allowed);
    TProgressLine progress(stderr, false);
    std::vector<QString> done;
    {
      TFileJobs jobs(4, progress);
      for (const QByteArray& name : names) {
        TFileJob job;
        job.Paths << DecodePath(name);
        job.Types = HashTypeBit(htSHA1);
        jobs.Submit(std::move(job), [&](const TFileJob& finished) {
          EXPECT_TRUE(finished.Result.Ok()) << finished.Result.Reason().toStdString();
          done.push_back(finished.Digests.GetHash(htSHA1));
        });
      }
      jobs.Finish();
    }
    ThreadFaultAllow(-1);
    ASSERT_EQ(done.size(), names.size()) << allowed;
    for (size_t i = 0; i < names.size(); ++i)
      EXPECT_EQ(done[i], QString::fromLatin1(QCryptographicHash::hash(QByteArray(int(i) * 100000, char('a' + i)),
                                                                       QCryptographicHash::Sha1).toHex()));
  }
}

TEST_F(HostileFsCli, NamesThatAreNotUtf8AreHashedWrittenAndVerified) {
  MakeFolder(Path("t"));
  const QByteArray name = Path("t/caf\xE9 \xFF.txt");
  MakeFile(name, "abc");
  const QByteArray expected = QByteArray(AbcCrc) + "  " + name + "\n";

  // Named on the command line, and found in a folder: the same bytes come out.
  const TRun named = Sum({"--lower", "-a", "crc32", name});
  EXPECT_EQ(named.Code, 0) << named.Err.constData();
  EXPECT_EQ(named.Out, expected);
  const TRun walked = Sum({"--lower", "-a", "crc32", Path("t")});
  EXPECT_EQ(walked.Out, expected);

  // Its own list verifies, and so does a log saved by the desktop program.
  MakeFile(Path("own.crc32"), walked.Out);
  const TRun own = Sum({"-c", Path("own.crc32")});
  EXPECT_EQ(own.Code, 0) << own.Err.constData();
  EXPECT_EQ(own.Out, name + ": OK\n");

  auto record = std::make_shared<THashFile>(DecodePath(name));
  TFileHasher hasher;
  ASSERT_TRUE(hasher.Hash(record->FileName, HashTypeBit(htMD5), record->Hashes).Ok());
  TVerificationWriter writer;
  writer.Format = vfSUM;
  writer.HashType = htMD5;
  writer.OnNextFile = TVerificationWriter::FromRecords({record});
  writer.SaveToFile(DecodePath(Path("t/saved.md5")));
  const QByteArray saved = ReadAll(Path("t/saved.md5"));
  EXPECT_TRUE(saved.contains("900150983cd24fb0d6963f7d28e17f72  caf\xE9 \xFF.txt\r\n")) << saved.toHex().constData();
  const TRun verified = Sum({"-c", Path("t/saved.md5")});
  EXPECT_EQ(verified.Code, 0) << verified.Err.constData();

  const QString md5sum = QStandardPaths::findExecutable(QStringLiteral("md5sum"));
  if (!md5sum.isEmpty()) {
    // The sum tools read the name's bytes as well (they run in the list's folder).
    MakeFile(Path("t/plain.md5"), saved.mid(saved.indexOf('\n') + 1).replace("\r\n", "\n"));
    const QByteArray script = "cd \"$1\" && exec \"$2\" -c plain.md5";
    const TRun coreutils = RunRaw("/bin/sh", {"-c", script, "sh", Path("t"), EncodePath(md5sum)}, Scratch.Root);
    EXPECT_EQ(coreutils.Code, 0) << coreutils.Out.constData() << coreutils.Err.constData();
  }
}

TEST_F(HostileFsCli, PathsOfThousandsOfBytes) {
  // Fifteen nested folders of 200 bytes: a 3,000-byte path, under the system's 4,096.
  QByteArray deep = Path("t");
  MakeFolder(deep);
  for (int level = 0; level < 15; ++level) {
    deep += '/' + QByteArray(200, char('a' + level));
    MakeFolder(deep);
  }
  const QByteArray file = deep + "/f.txt";
  ASSERT_GT(file.size(), 3000);
  MakeFile(file, "abc");
  const QByteArray expected = QByteArray(AbcCrc) + "  " + file + "\n";
  const TRun walked = Sum({"--lower", "-a", "crc32", Path("t")});
  EXPECT_EQ(walked.Code, 0) << walked.Err.left(500).constData();
  EXPECT_EQ(walked.Out, expected);
  const TRun named = Sum({"--lower", "-a", "crc32", file});
  EXPECT_EQ(named.Out, expected);
}

TEST_F(HostileFsCli, FoldersTooDeepFailTheRunWithTheirReason) {
  MakeFolder(Path("t"));
  MakeFile(Path("t/a.txt"), "abc");
  // 25 levels of 200 bytes: the path passes the system's 4,096 bytes at the 20th.
  const QByteArray deepest = MakeDeepFolders(Path("t"), 25);
  ASSERT_FALSE(deepest.isEmpty());
  const TRun walked = Sum({"-a", "crc32", Path("t")});
  const TRun named = Sum({"-a", "crc32", deepest});
  RemoveDeepFolders(Path("t"));
  EXPECT_EQ(walked.Code, 1);
  EXPECT_EQ(walked.Out.count('\n'), 1 + (4096 - Path("t").size()) / 201);
  EXPECT_EQ(walked.Err.count(": File name too long\n"), 1) << walked.Err.constData();
  EXPECT_EQ(named.Code, 1);
  EXPECT_TRUE(named.Err.endsWith(deepest + ": File name too long\n")) << named.Err.constData();
}

TEST_F(HostileFsCli, LargeFolderOf100000Files) {
  MakeFolder(Path("crowd"));
  constexpr int Count = 100000;
  for (int i = 0; i < Count; ++i) {
    const int fd = ::open(Path("crowd/").append(QByteArray::number(i)).constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  QElapsedTimer clock;
  clock.start();
  const TRun run = Sum({"--lower", "-a", "crc32", Path("crowd")}, 120);
  const qint64 ms = clock.elapsed();
  EXPECT_EQ(run.Code, 0) << run.Err.left(500).constData();
  const QList<QByteArray> lines = run.Out.split('\n');
  ASSERT_EQ(lines.size(), Count + 1);  // the last line end leaves an empty piece
  std::set<QByteArray> names;
  for (int i = 0; i < Count; ++i) {
    ASSERT_TRUE(lines[i].startsWith("00000000  " + Path("crowd/"))) << lines[i].constData();
    names.insert(lines[i].mid(10));
  }
  EXPECT_EQ(names.size(), size_t(Count));
  std::printf("digrexsum hashed %d empty files of one folder in %lld ms\n", Count, static_cast<long long>(ms));
}

}  // namespace
