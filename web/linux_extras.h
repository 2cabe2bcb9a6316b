// Linux calls the native build uses that the WebAssembly C library lacks;
// included ahead of every source of the web build. The exchange of two
// names is refused, so a replacing file falls back to a plain rename; the
// program has one thread, so no thread is ever signalled.
#pragma once

#ifndef RENAME_EXCHANGE
#define RENAME_EXCHANGE (1 << 1)
#endif

#ifdef __cplusplus
extern "C" {
#endif
int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned flags);
#ifdef __cplusplus
}
#endif
