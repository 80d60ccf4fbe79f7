#include "door/keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorl {
namespace {

std::vector<Key> KeysOf(std::string_view bytes, bool flush = true) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  for (std::optional<Key> key = decoder.Feed(bytes); key; key = decoder.Feed("")) {
    keys.push_back(*key);
  }
  if (flush) {
    if (std::optional<Key> key = decoder.Flush()) keys.push_back(*key);
  }
  return keys;
}

TEST(KeyDecoderTest, TerminalsSequencesInBothForms) {
  const struct {
    std::string_view bytes;
    KeyKind kind;
  } cases[] = {
      {"\x1b[A", KeyKind::kUp},       {"\x1bOA", KeyKind::kUp},     {"\x1b[B", KeyKind::kDown},
      {"\x1bOB", KeyKind::kDown},     {"\x1b[C", KeyKind::kRight},  {"\x1bOC", KeyKind::kRight},
      {"\x1b[D", KeyKind::kLeft},     {"\x1bOD", KeyKind::kLeft},   {"\x1b[H", KeyKind::kHome},
      {"\x1bOH", KeyKind::kHome},     {"\x1b[1~", KeyKind::kHome},  {"\x1b[7~", KeyKind::kHome},
      {"\x1b[F", KeyKind::kEnd},      {"\x1bOF", KeyKind::kEnd},    {"\x1b[4~", KeyKind::kEnd},
      {"\x1b[8~", KeyKind::kEnd},     {"\x1b[5~", KeyKind::kPageUp}, {"\x1b[6~", KeyKind::kPageDown},
      {"\x1b[1;5A", KeyKind::kUp},    {"\r", KeyKind::kEnter},      {"\n", KeyKind::kEnter},
      {"\r\n", KeyKind::kEnter},      {"\r\0", KeyKind::kEnter},    {"\x1b", KeyKind::kEscape},
  };
  for (const auto& c : cases) {
    const std::vector<Key> keys = KeysOf(c.bytes);
    ASSERT_EQ(keys.size(), 1u) << testing::PrintToString(c.bytes);
    EXPECT_EQ(keys[0].kind, c.kind) << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoderTest, LettersAndDigitsAreKeysOtherBytesAreNot) {
  const std::vector<Key> keys = KeysOf("t7?\x01\x7f\xe9 |q\x1b[Z");
  const std::vector<Key> expected = {{KeyKind::kChar, 'T'}, {KeyKind::kChar, '7'},
                                     {KeyKind::kChar, '?'}, {KeyKind::kChar, 'Q'}};
  EXPECT_EQ(keys, expected);
}

TEST(KeyDecoderTest, AnEscHeldUntilTheNextBytesOrTheFlush) {
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.Feed("\x1b"));
  EXPECT_TRUE(decoder.Pending());
  const std::optional<Key> up = decoder.Feed("[A");  // the rest came later
  ASSERT_TRUE(up);
  EXPECT_EQ(up->kind, KeyKind::kUp);
  EXPECT_FALSE(decoder.Pending());
  // An ESC followed by a letter is the ESC, then the letter.
  EXPECT_EQ(KeysOf("\x1bq").size(), 2u);
  EXPECT_EQ(KeysOf("\x1bq")[0].kind, KeyKind::kEscape);
  // A sequence cut short is no key.
  EXPECT_TRUE(KeysOf("\x1b[5").empty());
}

}  // namespace
}  // namespace quorl
