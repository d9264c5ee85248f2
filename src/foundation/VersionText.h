#pragma once

#include <QString>

// The numbers of a version as the application's texts show them.
struct VersionNumbers
{
    int major = 0;
    int minor = 0;
    int bug = 0;
    // 0 development, 1 alpha, 2 beta, 3 release.
    int stage = 3;
    // Builds before a release: 1..89 shown as they are, from 90 on as a
    // number and a letter (90 is "1a").
    int nonRelease = 0;
};

// The stage's short word (the letter after the numbers; none for a release)
// and its long word; an unknown stage leaves both as they are.
void StageWords(int stageCode, QString& shortWord, QString& longWord);

// `prefix` with the version: "Name 1.6.2b" after a space, or, where the
// prefix holds "##", the major and minor numbers there, the third number and
// the stage letter at the end of the whole text, and the long word where
// "@@" stands.
QString ComposeVersionString(const QString& prefix, const VersionNumbers& version, const QString& shortWord,
                             const QString& longWord);

// The texts' markers replaced: "#" by the trademark sign, "@" by a line
// break, "*" by a bullet.
QString ReformatMarkers(const QString& text);
