/*
 * Gives the abstract item builder its out-of-line virtual destructor.
 */
#include "Factory.h"

Factory::~Factory() = default;
