#pragma once
// A file written out of sight in the directory of its final name and put in
// place only when complete. The data goes to an unnamed file of that
// directory (a hidden temporary file where the file system has none), is
// synced, linked under a hidden name and renamed over the final name, so a
// reader of the final name sees the old file or the whole new one, never a
// part, whenever the writer dies; a writer killed before that leaves at most
// the hidden file. rename() replaces a symbolic link itself rather than the
// file it points to. The new file takes the mode the umask gives, like any
// file the user creates.

#include <QFile>
#include <QString>

namespace Orb {

class ReplacingFile {
public:
    explicit ReplacingFile(const QString &finalName) : m_finalName(finalName) {}
    // Drops the data unless it was committed.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    bool open();
    QFile &device() { return m_file; }
    // Starts writing the data written so far out to the disk without
    // waiting for it, so that the sync before the rename finds little left.
    void startWriteback();
    // Flushes and syncs the data now rather than in park(). A writer of many
    // files syncs them all in one pass before it renames any; nothing may be
    // written after it.
    bool sync();
    // Flushes and syncs the data, gives it a hidden name beside the final
    // one and closes it; the final name is not touched yet. Lets a writer of
    // many files hold names rather than open files until it commits them.
    bool park();
    // Parks the data unless that was done, then replaces the final name;
    // with syncDirectory also makes the new name itself durable.
    bool commit(bool syncDirectory = true);
    void discard();

private:
    bool linkUnnamed();

    QString m_finalName;
    QString m_tempName;   // set while the data has a (hidden) name
    QFile m_file;
    bool m_unnamed = false;
    bool m_synced = false;
};

// Syncs a directory, so that renames in it survive a power loss.
bool SyncDirectory(const QString &dir);
// Flushes a file's data to the disk.
bool SyncFile(const QString &path);

} // namespace Orb
