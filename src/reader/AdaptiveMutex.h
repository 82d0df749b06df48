#pragma once
// A mutex that spins a little before it sleeps, and a condition to wait on it.
//
// The digest lanes and their reader take their lock briefly several times per
// block. A plain mutex puts a thread that finds it taken to sleep, and on a
// virtual machine waking a sleeping core costs more than the rest of the
// hand-off: a lane that slept there digested SHA-1 about 6 % slower. Where the
// C library has no adaptive kind it is an ordinary mutex.
#include <pthread.h>
#include <time.h>

#include <cerrno>
#include <chrono>
#include <mutex>

class TAdaptiveMutex {
 public:
  TAdaptiveMutex() {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
#ifdef PTHREAD_ADAPTIVE_MUTEX_INITIALIZER_NP
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ADAPTIVE_NP);
#endif
    pthread_mutex_init(&Mutex_, &attributes);
    pthread_mutexattr_destroy(&attributes);
  }
  ~TAdaptiveMutex() { pthread_mutex_destroy(&Mutex_); }
  TAdaptiveMutex(const TAdaptiveMutex&) = delete;
  TAdaptiveMutex& operator=(const TAdaptiveMutex&) = delete;

  void lock() { pthread_mutex_lock(&Mutex_); }
  bool try_lock() { return pthread_mutex_trylock(&Mutex_) == 0; }
  void unlock() { pthread_mutex_unlock(&Mutex_); }
  pthread_mutex_t* native_handle() { return &Mutex_; }

 private:
  pthread_mutex_t Mutex_;
};

// std::condition_variable for TAdaptiveMutex, without the extra lock that
// std::condition_variable_any takes on every wait and wake. Timed waits count on the
// monotonic clock, which a change of the system time does not move.
class TAdaptiveCondition {
 public:
  TAdaptiveCondition() {
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    pthread_cond_init(&Cond_, &attributes);
    pthread_condattr_destroy(&attributes);
  }
  ~TAdaptiveCondition() { pthread_cond_destroy(&Cond_); }
  TAdaptiveCondition(const TAdaptiveCondition&) = delete;
  TAdaptiveCondition& operator=(const TAdaptiveCondition&) = delete;

  void notify_one() { pthread_cond_signal(&Cond_); }
  void notify_all() { pthread_cond_broadcast(&Cond_); }
  template <class Predicate>
  void wait(std::unique_lock<TAdaptiveMutex>& lock, Predicate ready) {
    while (!ready()) pthread_cond_wait(&Cond_, lock.mutex()->native_handle());
  }
  // Until ready() or timeout passed; returns ready(). The deadline is taken once, on
  // the clock the condition waits on.
  template <class Predicate>
  bool wait_for(std::unique_lock<TAdaptiveMutex>& lock, std::chrono::nanoseconds timeout, Predicate ready) {
    timespec until{};
    clock_gettime(CLOCK_MONOTONIC, &until);
    const auto total = std::chrono::nanoseconds(until.tv_nsec) + timeout;
    until.tv_sec += static_cast<time_t>(std::chrono::duration_cast<std::chrono::seconds>(total).count());
    until.tv_nsec = static_cast<long>((total % std::chrono::seconds(1)).count());
    while (!ready()) {
      if (pthread_cond_timedwait(&Cond_, lock.mutex()->native_handle(), &until) == ETIMEDOUT) return ready();
    }
    return true;
  }

 private:
  pthread_cond_t Cond_;
};
