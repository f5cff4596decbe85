#pragma once
// What this run last knew of a store's file: what a save compares the file
// with, once it has locked it, before it writes.
//
// - Loaded: the bytes this run last read from the file or wrote to it. A file
//   that holds them still is this run's to write; one that holds anything
//   else was changed by another program, and the save merges the user's
//   changes with that program's (store_merge.h) instead of writing over it.
// - Agreed to replace: a new list for the store, which replaces only the file
//   the user agreed to replace (its bytes when the user said so, or no file at
//   all); any other file there is not replaced without asking again.
// - Replace anything: the file is replaced whatever it holds (basketlist's
//   import with --replace).

#include <optional>
#include <string>
#include <utility>

#include "files/locked_file.h"

namespace basket {

class StoreBaseline {
 public:
  enum class Kind { kLoaded, kAgreedToReplace, kReplaceAnything };

  [[nodiscard]] static StoreBaseline Loaded(std::string bytes) {
    return StoreBaseline(Kind::kLoaded, FileContent{std::move(bytes), false});
  }
  // `agreed`: what the file held when the user agreed; none for no file.
  [[nodiscard]] static StoreBaseline AgreedToReplace(std::optional<FileContent> agreed) {
    return StoreBaseline(Kind::kAgreedToReplace, std::move(agreed));
  }
  [[nodiscard]] static StoreBaseline ReplaceAnything() { return StoreBaseline(Kind::kReplaceAnything, std::nullopt); }

  [[nodiscard]] Kind WhatKind() const { return kind_; }
  [[nodiscard]] const std::optional<FileContent>& Content() const { return content_; }

  // Whether the file as it is now is what the baseline holds (for Loaded and
  // Agreed to replace).
  [[nodiscard]] bool Matches(const std::optional<FileContent>& now) const {
    if (!content_ || !now) return !content_ && !now;
    return content_->tooLarge == now->tooLarge && content_->bytes == now->bytes;
  }

 private:
  StoreBaseline(Kind kind, std::optional<FileContent> content) : kind_(kind), content_(std::move(content)) {}

  Kind kind_;
  std::optional<FileContent> content_;
};

}  // namespace basket
