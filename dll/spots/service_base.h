// Where the web cluster service is: "http://dxtarvik.example", or the value of the environment
// variable ZEDEVEZE_SERVICE ("http://host[:port]") when it is set, without trailing slashes.
#pragma once
#include <string>

namespace zedeveze {

std::string SpotServiceBase();

}  // namespace zedeveze
