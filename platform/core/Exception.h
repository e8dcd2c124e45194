#pragma once

#include <QString>
#include <exception>
#include <string>

namespace platform {

// The one error type of the platform: it carries the text that the default error handler shows.
class Exception : public std::exception {
public:
    explicit Exception(QString message)
        : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

// A text or number that cannot be converted ("… is not a valid floating point value").
class ConvertError : public Exception {
public:
    using Exception::Exception;
};

// A failure reported by the database or a dataset.
class DatabaseError : public Exception {
public:
    using Exception::Exception;
};

}  // namespace platform
