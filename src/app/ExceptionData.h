#pragma once

#include <QString>
#include <exception>

// How the fatal-error exit names an exception: the first class of the table
// that the exception is an instance of decides its number and name.
struct ExceptionData
{
    qint64 number = 0;
    QString name;
    bool quiet = false; // the end-of-program exception is never announced
};

ExceptionData GetExceptionData(const std::exception& e);

// "[mmm:lll]": module and location, each at least three digits.
QString FormatCodeLocation(qint64 moduleNumber, qint64 locationNumber);
