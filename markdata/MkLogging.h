#ifndef MKLOGGING_H
#define MKLOGGING_H

#include <QLoggingCategory>

// Declares the logging category of one source file, named "Z540.Log" followed
// by the class name, reachable in that file as lcMk:
//     MK_LOGGING_CATEGORY(MkSettingsManager)
//     qCWarning(lcMk) << "settings file damaged";
// A file that has not logged anything yet still declares its category.
#define MK_LOGGING_CATEGORY(ClassName) \
    namespace { [[maybe_unused]] Q_LOGGING_CATEGORY(lcMk, "Z540.Log" #ClassName) }

// The same for a category with a name of its own, for the libraries whose
// categories begin with the library name ("MkQRCodeLib.LogMkQRCode").
#define MK_LOGGING_CATEGORY_NAMED(Name) \
    namespace { [[maybe_unused]] Q_LOGGING_CATEGORY(lcMk, Name) }

// A unity build compiles several source files as one; it names each file
// MK_UNITY_ID (cmake/MkHelpers.cmake), which keeps each file's lcMk apart.
#ifdef MK_UNITY_ID
#define MK_LOGGING_JOIN_(a, b) a##b
#define MK_LOGGING_JOIN(a, b) MK_LOGGING_JOIN_(a, b)
#define lcMk MK_LOGGING_JOIN(lcMk_, MK_UNITY_ID)
#endif

#endif // MKLOGGING_H
