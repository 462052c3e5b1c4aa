/*
 * Keeps process-wide tables of named window factories and procedures, plus one opener callback,
 * for the main window's commands. Each table sits in a function-local static, so it is constructed
 * on first use, even when a library registers from its own startup code.
 */
#include "rights/WindowRegistry.h"

#include <QHash>

namespace Orb {

namespace {

QHash<QString, WindowEntry> &Windows()
{
    static QHash<QString, WindowEntry> windows;
    return windows;
}

QHash<QString, ProcedureFn> &Procedures()
{
    static QHash<QString, ProcedureFn> procedures;
    return procedures;
}

WindowOpener &Opener()
{
    static WindowOpener opener;
    return opener;
}

} // namespace

void SetWindowOpener(WindowOpener opener)
{
    Opener() = std::move(opener);
}

QWidget *OpenMenuWindow(const QString &name)
{
    // With no opener installed, nothing opens and the result is nullptr.
    return Opener() ? Opener()(name) : nullptr;
}

void RegisterWindow(const WindowEntry &entry)
{
    // A second registration under the same name replaces the first.
    Windows().insert(entry.name, entry);
}

const WindowEntry *FindWindowEntry(const QString &name)
{
    auto it = Windows().constFind(name);
    // Returns a pointer into the table, or nullptr for an unknown name.
    return it == Windows().constEnd() ? nullptr : &it.value();
}

void RegisterProcedure(const QString &name, ProcedureFn run)
{
    Procedures().insert(name, std::move(run));
}

ProcedureFn FindProcedure(const QString &name)
{
    // For an unknown name this yields an empty std::function, which the caller must test before
    // calling.
    return Procedures().value(name);
}

void ClearWindowRegistry()
{
    Windows().clear();
    Procedures().clear();
}

} // namespace Orb
