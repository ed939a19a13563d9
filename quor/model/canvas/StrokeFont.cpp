/*
 * Turns a file of big-endian words into two tables, one locating glyphs and one holding their
 * strokes, and maps text to the codes that look them up. load fills both tables, glyph resolves a
 * code to its edges and first point, and glyphCodes needs no loaded font. Until a load has opened
 * its file, the index is all zeros and glyph finds nothing.
 */
#include "quor/model/canvas/StrokeFont.h"

#include <cstdio>
#include <memory>

namespace quor {
namespace {

std::int32_t bigEndianWord(const unsigned char* p) {
  // Each byte is widened to unsigned first, since a promoted int of 0x80 or more shifted by 24
  // would reach the sign bit.
  return static_cast<std::int32_t>((std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                   (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]});
}

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

StrokeFont::StrokeFont() : index_(GlyphCount, 0), strokes_(StrokeWordCount, 0) {}

StrokeFont::LoadResult StrokeFont::load(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return LoadResult::OpenError;
  // Whatever the file does not hold stays 0.
  std::vector<unsigned char> bytes(FileSize, 0);
  const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file.get());
  const bool failed = std::ferror(file.get()) != 0;
  const unsigned char* indexBytes = bytes.data() + 4;
  const unsigned char* strokeBytes = indexBytes + 4 * GlyphCount;
  // Both tables are overwritten even after a failed read, so a reload leaves no words of an
  // earlier font behind.
  for (int i = 0; i < GlyphCount; ++i) index_[i] = bigEndianWord(indexBytes + 4 * i);
  for (int i = 0; i < StrokeWordCount; ++i) strokes_[i] = bigEndianWord(strokeBytes + 4 * i);
  if (failed) return LoadResult::ReadError;
  return read < FileSize ? LoadResult::Short : LoadResult::Loaded;
}

std::optional<StrokeFont::Glyph> StrokeFont::glyph(int code) const {
  if (code < FirstCode || code >= FirstCode + GlyphCount) return std::nullopt;
  const std::int32_t start = index_[static_cast<std::size_t>(code - FirstCode)];
  // The left and right edge must both lie in the stroke data.
  if (start < 1 || start >= StrokeWordCount) return std::nullopt;
  // A start of 1 gives edges in words 0 and 1 and points from word 2; the largest accepted, 2825,
  // gives edges 2824 and 2825 and no points.
  const auto left = static_cast<std::size_t>(start - 1);
  return Glyph{strokes_[left], strokes_[left + 1], static_cast<int>(left + 2)};
}

std::vector<int> StrokeFont::glyphCodes(std::string_view text) {
  std::vector<int> codes;
  codes.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char lead = s[i];
    if (lead < 0x80) {
      codes.push_back(lead >= FirstCode ? lead : '?');
      ++i;
      continue;
    }
    // A well-formed sequence of a code point beyond 127 draws one '?'; a stray byte draws one
    // too and the walk goes on with the next byte.
    std::size_t length = 0;
    // Only the second byte has narrower limits: they shut out overlong forms (E0 80), surrogates
    // (ED A0) and values past U+10FFFF (F4 90).
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    }
    bool valid = length > 0 && i + length <= n && s[i + 1] >= low && s[i + 1] <= high;
    for (std::size_t k = 2; valid && k < length; ++k) valid = isContinuation(s[i + k]);
    codes.push_back('?');
    i += valid ? length : 1;
  }
  return codes;
}

}  // namespace quor
