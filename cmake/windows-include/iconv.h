// iconv for the Windows build, as much of it as quorlview uses: text from
// one code page to another ("CP437", "UTF-8", or "CPnnn") through the
// system's own tables, for single-byte source code pages. The Windows C
// runtime has no iconv; this directory is on the include path only there.
#ifndef QUORL_WINDOWS_ICONV_H_
#define QUORL_WINDOWS_ICONV_H_

#include <windows.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

struct QuorlIconv {
  UINT to;
  UINT from;
};
using iconv_t = QuorlIconv*;

inline UINT QuorlCodePage(const char* name) {
  if (std::strcmp(name, "UTF-8") == 0 || std::strcmp(name, "UTF8") == 0) return CP_UTF8;
  if ((name[0] == 'C' || name[0] == 'c') && (name[1] == 'P' || name[1] == 'p')) {
    return static_cast<UINT>(std::atoi(name + 2));
  }
  return 0;
}

inline iconv_t iconv_open(const char* to, const char* from) {
  UINT to_page = QuorlCodePage(to), from_page = QuorlCodePage(from);
  if (to_page == 0 || from_page == 0 || !IsValidCodePage(to_page) || !IsValidCodePage(from_page)) {
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(-1);
  }
  return new QuorlIconv{to_page, from_page};
}

inline int iconv_close(iconv_t cd) {
  delete cd;
  return 0;
}

inline std::size_t iconv(iconv_t cd, char** in, std::size_t* in_left, char** out,
                         std::size_t* out_left) {
  if (in == nullptr || *in == nullptr || *in_left == 0) return 0;
  const int in_size = static_cast<int>(*in_left);
  std::wstring wide(*in_left, L'\0');
  const int wide_size =
      MultiByteToWideChar(cd->from, MB_ERR_INVALID_CHARS, *in, in_size, wide.data(), in_size);
  const int size = wide_size == 0 ? 0
                                  : WideCharToMultiByte(cd->to, 0, wide.data(), wide_size, nullptr,
                                                        0, nullptr, nullptr);
  if (size == 0) {
    errno = EILSEQ;
    return static_cast<std::size_t>(-1);
  }
  if (static_cast<std::size_t>(size) > *out_left) {
    errno = E2BIG;
    return static_cast<std::size_t>(-1);
  }
  WideCharToMultiByte(cd->to, 0, wide.data(), wide_size, *out, size, nullptr, nullptr);
  *in += *in_left;
  *in_left = 0;
  *out += size;
  *out_left -= static_cast<std::size_t>(size);
  return 0;
}

#endif  // QUORL_WINDOWS_ICONV_H_
