#pragma once
/// @file
/// The error the mesh library raises: a RunError carrying an error number (6 overflow, 9 no
/// such ID or index, 11 floating-point fault, 13 not a number or a malformed mesh text) and a
/// message; file errors also name the file.

#include "RunError.h"

namespace rozo::mesh {

using rozo::ErrorNumber;
using rozo::RunError;

} // namespace rozo::mesh
