/*
 * Splits the bytes of a descriptor into lines, holding at most MaxLine plus one read's worth. Fill
 * moves the unread rest to the front of the buffer and reads once more after it. Next looks for
 * "\n" in what is held; when more than MaxLine bytes pass without one, it drops them, keeps
 * looking for the line's end, and reports that line as overlong.
 */
#include "verify/ListStream.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {
constexpr qsizetype ReadSize = 64 * 1024;
constexpr QByteArrayView ByteOrderMark("\xEF\xBB\xBF");
}  // namespace

bool TListStream::Fill() {
  if (Start_ > 0) {
    std::memmove(Buffer_.data(), Buffer_.constData() + Start_, size_t(End_ - Start_));
    End_ -= Start_;
    Start_ = 0;
  }
  if (Buffer_.size() < MaxLine + ReadSize) Buffer_.resize(MaxLine + ReadSize);
  pollfd ready{Handle_, POLLIN, 0};
  // A zero-timeout poll that finds nothing ready means the read would block, and only then is
  // BeforeWaiting called.
  if (BeforeWaiting && ::poll(&ready, 1, 0) == 0) BeforeWaiting();
  for (;;) {
    const ssize_t got = ::read(Handle_, Buffer_.data() + End_, size_t(Buffer_.size() - End_));
    if (got > 0) {
      End_ += got;
      return true;
    }
    if (got == 0) {
      AtEnd_ = true;
      return false;
    }
    if (errno != EINTR) {
      Error_ = errno;
      return false;
    }
  }
}

TListStream::TNext TListStream::Next(QByteArrayView& line) {
  bool overlong = false;
  for (;;) {
    const char* base = Buffer_.constData();
    const void* found = End_ > Start_ ? std::memchr(base + Start_, '\n', size_t(End_ - Start_)) : nullptr;
    // Once the end is reached, a last line without "\n" is still returned.
    if (found != nullptr || (AtEnd_ && End_ > Start_)) {
      const qsizetype end = found != nullptr ? static_cast<const char*>(found) - base : End_;
      line = QByteArrayView(base + Start_, end - Start_);
      Start_ = found != nullptr ? end + 1 : End_;
      if (++LineNumber_ == 1 && line.startsWith(ByteOrderMark)) line = line.sliced(ByteOrderMark.size());
      if (!overlong) return TNext::Line;
      if (line.contains('\0')) Binary_ = true;
      return TNext::Overlong;
    }
    if (End_ - Start_ > MaxLine) {
      // Held no longer: only its end is looked for.
      overlong = true;
      if (std::memchr(base + Start_, '\0', size_t(End_ - Start_)) != nullptr) Binary_ = true;
      // The held bytes are dropped; after a NUL, the overlong line is given up at once rather than
      // read to its end.
      Start_ = End_ = 0;
      if (Binary_) {
        ++LineNumber_;
        return TNext::Overlong;
      }
    }
    if (AtEnd_) {
      if (!overlong) return TNext::End;
      ++LineNumber_;
      return TNext::Overlong;
    }
    // A false Fill with no error means the end was reached, and the next turn of the loop returns
    // the last line, End or the overlong line.
    if (!Fill() && Error_ != 0) return TNext::Failed;
  }
}
