// Fixture of the readable_type_names check: a log line built from the mangled name.
#include <string>
#include <typeinfo>

std::string Named(const std::exception& e) { return std::string("failed: ") + typeid(e).name(); }
