/*
 * Keeps one list of text entries in the order they were recorded. Recording, copying out and
 * clearing all take the same mutex, and readers get a copy that later entries don't change. The
 * words helpers only format numbers.
 */
#include "ExternalHost.h"
#include "journal_p.h"

#include <mutex>

namespace {

struct Journal
{
    std::mutex mutex;
    std::vector<std::string> calls;
};

Journal &journal()
{
    static Journal j;
    return j;
}

} // namespace

namespace ExternalHost {

std::vector<std::string> calls()
{
    std::lock_guard<std::mutex> lock(journal().mutex);
    return journal().calls;
}

void clearCalls()
{
    std::lock_guard<std::mutex> lock(journal().mutex);
    journal().calls.clear();
}

namespace Internal {

void record(const std::string &entry)
{
    std::lock_guard<std::mutex> lock(journal().mutex);
    journal().calls.push_back(entry);
}

std::string words(int a, int b)
{
    return std::to_string(a) + ' ' + std::to_string(b);
}

std::string words(int a, int b, int c, int d)
{
    return words(a, b) + ' ' + words(c, d);
}

} // namespace Internal
} // namespace ExternalHost
