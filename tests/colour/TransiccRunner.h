#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// lcms2's command-line calculator (Debian liblcms2-utils) as the reference
// the colour tests compare against: it reads the profile files on its own,
// in another process, with none of our code between.
using Triple = std::array<double, 3>;

// Converts `colours` (RGB on 0..255, or L a b) from `input` to `output`
// (profile files, or transicc's built-ins such as "*Lab2"), perceptual
// intent, nothing precalculated. Nothing when transicc is missing or fails.
inline std::optional<std::vector<Triple>> RunTransicc(const QString& input, const QString& output,
                                                      const std::vector<Triple>& colours)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("transicc"),
                  {QStringLiteral("-n"), QStringLiteral("-c0"), QStringLiteral("-t0"), QStringLiteral("-i") + input,
                   QStringLiteral("-o") + output});
    if (!process.waitForStarted(10000))
        return std::nullopt;
    QByteArray lines;
    for (const Triple& c : colours)
        lines += QByteArray::number(c[0], 'g', 17) + ' ' + QByteArray::number(c[1], 'g', 17) + ' '
                 + QByteArray::number(c[2], 'g', 17) + '\n';
    process.write(lines);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;

    const QList<QByteArray> words = process.readAllStandardOutput().simplified().split(' ');
    if (words.size() != static_cast<qsizetype>(colours.size() * 3))
        return std::nullopt;
    std::vector<Triple> answers(colours.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        bool ok = false;
        answers[static_cast<size_t>(i / 3)][static_cast<size_t>(i % 3)] = words[i].toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    return answers;
}

inline QString WorkingSpaceDefsFolder()
{
    return QStringLiteral(KT_BUILD_SUPPORT_DIR "/Resources/Defs");
}

inline QString WorkingSpaceFile(const QString& name)
{
    return WorkingSpaceDefsFolder() + QLatin1Char('/') + name;
}
