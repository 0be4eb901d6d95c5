/*
 * Only defaulted constructors and destructor; the class declares nothing else of its own.
 */
#include "MkSqlSource.h"

MkSqlSource::MkSqlSource() = default;

MkSqlSource::MkSqlSource(const MkSqlSource &other) = default;

MkSqlSource::~MkSqlSource() = default;
