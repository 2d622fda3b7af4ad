#pragma once
// The row keys that a damaged SQLite file still shows, read from its bytes page by page.
// A scan of a table stops at its first damaged page and cannot say where the next
// readable row begins: row keys are far apart (a pack's ids, then the editor's from
// 1,000,000 up), so no seek can guess them. Every leaf page of a table holds its rows'
// keys plainly, whatever the pages around it hold; the repair tries each such key with
// SQLite, and SQLite alone says what still reads. Keys from any table, from free pages or
// from garbage only cost one failed look-up each.
#include <string>
#include <vector>

class TablePageKeys {
public:
    // Every key of every table leaf page in the file, ascending, each once; empty when
    // the file cannot be read or its header names no page size.
    static std::vector<long long> read(const std::string& path);
    // The keys on one page (the file's first page starts after its 100-byte header).
    static void readPage(const unsigned char* page, size_t pageSize, size_t usableSize, bool first,
                         std::vector<long long>& keys);
};
