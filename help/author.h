#pragma once

#include <QString>

// Who wrote the program and how to reach him. Every window, caption and link reads these, so a
// packager changes them here only. The hosts and the address are reserved example names.
namespace author {

inline const QString name = QStringLiteral("Зорвиклин");
inline const QString icqNumber = QStringLiteral("271828182");
inline const QString webHost = QStringLiteral("qel.example.com");
// Under the reserved .test domain: an @example.com address is wider than the place the link panel has for it.
inline const QString email = QStringLiteral("mail@qel.test");
inline const QString whitePagesHost = QStringLiteral("wp.example.net");

} // namespace author
