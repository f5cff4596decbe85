#pragma once
// Running a piece of a test as a user without privileges, so that the file
// system checks permissions as it does for the program's users: root passes
// every check and would hide the faults. When the tests run as root, the
// piece runs in a child process that has become the user nobody; otherwise
// the tests' own user is already unprivileged and the piece runs as it.

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

#include "support/forked_child.h"

namespace basket::testing {

class UnprivilegedUser {
 public:
  // The user, or none with the reason when root cannot become one here.
  static std::optional<UnprivilegedUser> Find(std::string& whyNot) {
    if (::geteuid() != 0) return UnprivilegedUser(::geteuid(), ::getegid(), false);
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) {
      whyNot = "the tests run as root and there is no user nobody to run the permission cases as";
      return std::nullopt;
    }
    UnprivilegedUser user(nobody->pw_uid, nobody->pw_gid, true);
    if (user.Run([] { return 0; }) != 0) {
      whyNot = "the tests run as root and cannot switch to the user nobody (setresuid refused)";
      return std::nullopt;
    }
    return user;
  }

  [[nodiscard]] uid_t Uid() const { return uid_; }
  [[nodiscard]] gid_t Gid() const { return gid_; }
  // Whether files can be given to another owner (root) for a case to use.
  [[nodiscard]] bool OthersCanBeMade() const { return switches_; }

  // Runs the piece in a child process as the user and gives what it returned
  // (0 to 253), or -1 when the child could not become the user, threw or died.
  [[nodiscard]] int Run(const std::function<int()>& piece) const {
    ForkedChild child([this, &piece] { return BecomeUser() ? piece() : kCannotSwitch; });
    const int status = child.Wait();
    return status == kCannotSwitch || status == ForkedChild::kThrew ? -1 : status;
  }

 private:
  static constexpr int kCannotSwitch = 254;

  UnprivilegedUser(uid_t uid, gid_t gid, bool switches) : uid_(uid), gid_(gid), switches_(switches) {}

  // Groups first, then the user: once the user is changed, nothing else may be.
  [[nodiscard]] bool BecomeUser() const {
    if (!switches_) return true;
    return ::setgroups(0, nullptr) == 0 && ::setresgid(gid_, gid_, gid_) == 0 && ::setresuid(uid_, uid_, uid_) == 0 &&
           ::geteuid() == uid_ && ::setresuid(0, 0, 0) != 0;
  }

  uid_t uid_;
  gid_t gid_;
  bool switches_;
};

}  // namespace basket::testing
