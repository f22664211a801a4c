#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "common/ByteOrder.h"

namespace framara {
namespace {

constexpr std::string_view kBytes("\x01\x02\x03\x04\x05\x06\x07\x80", 8);

TEST(ByteReader, ReadsNumbersInEitherOrder) {
  const ByteReader little(kBytes, ByteOrder::Little);
  const ByteReader big(kBytes, ByteOrder::Big);
  EXPECT_EQ(little.U8(7), 0x80);
  EXPECT_EQ(little.U16(1), 0x0302);
  EXPECT_EQ(big.U16(1), 0x0203);
  EXPECT_EQ(little.U32(4), 0x80070605u);
  EXPECT_EQ(big.U32(4), 0x05060780u);
  EXPECT_EQ(little.S32(4), static_cast<std::int32_t>(0x80070605u));
  EXPECT_EQ(little.U64(0), 0x8007060504030201u);
  EXPECT_EQ(big.U64(0), 0x0102030405060780u);
}

TEST(ByteReader, RefusesEveryReadThatLeavesTheData) {
  struct Row {
    const char* name;
    std::int64_t at, length;
  };
  const Row rows[] = {
      {"negative offset", -1, 1},       {"negative length", 0, -1},
      {"one byte past the end", 1, 8},  {"offset at the end", 8, 1},
      {"offset past the end", 9, 0},    {"sum overflows 64 bits", 4, INT64_MAX},
      {"largest offset", INT64_MAX, 1},
  };
  const ByteReader reader(kBytes, ByteOrder::Little);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(reader.Holds(row.at, row.length));
    EXPECT_THROW(reader.Range(row.at, row.length), ByteOverrun);
  }
  EXPECT_TRUE(reader.Holds(8, 0));
  EXPECT_THROW(reader.U16(7), ByteOverrun);
  EXPECT_THROW(reader.U64(1), ByteOverrun);
}

TEST(ByteReader, SubstringCutsLeniently) {
  const ByteReader reader(std::string_view("abcdef"), ByteOrder::Big);
  EXPECT_EQ(reader.Substring(-3, 2), "ab");
  EXPECT_EQ(reader.Substring(4, 100), "ef");
  EXPECT_EQ(reader.Substring(6, 1), "");
  EXPECT_EQ(reader.Substring(2, -1), "");
}

TEST(ByteWriter, WritesWhatTheReaderReadsBack) {
  for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    SCOPED_TRACE(order == ByteOrder::Big ? "big-endian" : "little-endian");
    const ByteWriter writer(order);
    const std::string bytes =
        writer.U16(0xBEEF) + writer.U32(0x01020304) + writer.U64(0x8877665544332211u);
    ASSERT_EQ(bytes.size(), 14u);
    const ByteReader reader(bytes, order);
    EXPECT_EQ(reader.U16(0), 0xBEEF);
    EXPECT_EQ(reader.U32(2), 0x01020304u);
    EXPECT_EQ(reader.U64(6), 0x8877665544332211u);
  }
  EXPECT_EQ(ByteWriter(ByteOrder::Big).U32(0x01020304), std::string("\x01\x02\x03\x04", 4));
  EXPECT_EQ(ByteWriter(ByteOrder::Little).U16(0x0102), std::string("\x02\x01", 2));
}

}  // namespace
}  // namespace framara
