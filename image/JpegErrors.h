#pragma once
// libjpeg reports errors by calling error_exit, which must not return: it
// jumps back to the setjmp of the reader or writer, with the message kept.
// Warnings (a damaged input the library still reads) are not ours to print.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] inline void OnJpegError(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

inline void OnJpegMessage(j_common_ptr) {}
