#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

// Sets (or, given nothing, removes) one environment variable for the life of
// the object and gives it back as it was found, set or unset, afterwards.
// Values are written in the local 8-bit encoding, as file names are.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const std::optional<QString>& value) : fName(name)
    {
        if (qEnvironmentVariableIsSet(name))
            fOld = qgetenv(name);
        Set(value ? std::optional<QByteArray>(value->toLocal8Bit()) : std::nullopt);
    }
    ~ScopedEnv() { Set(fOld); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const std::optional<QByteArray>& value)
    {
        if (value)
            qputenv(fName.constData(), *value);
        else
            qunsetenv(fName.constData());
    }

    QByteArray fName;
    std::optional<QByteArray> fOld;
};

// Any number of variables changed one after another, each given back, the
// last change first, when the object ends: a variable changed twice ends as
// it was before the first change.
class EnvironmentChanges
{
public:
    EnvironmentChanges() = default;
    ~EnvironmentChanges()
    {
        while (!fChanges.empty())
            fChanges.pop_back();
    }
    EnvironmentChanges(const EnvironmentChanges&) = delete;
    EnvironmentChanges& operator=(const EnvironmentChanges&) = delete;

    void Set(const char* name, const std::optional<QString>& value)
    {
        fChanges.push_back(std::make_unique<ScopedEnv>(name, value));
    }

private:
    std::vector<std::unique_ptr<ScopedEnv>> fChanges;
};
