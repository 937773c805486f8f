#pragma once
/// @file
/// Reads back the mesh text files that Qor3D_Mesh::SaveTOVtxt writes ("TOVmst", "1.2", then the
/// triangles and rectangles as numbers in 1024ths). Lines starting with ';' are comments; the
/// numbers follow one per line in the order SaveTOVtxt writes them. Lines may end in CR LF or LF.

#include "Qor3D_Mesh.h"

#include <istream>
#include <string>

namespace rozo::mesh {

/// Adds the triangles and rectangles of the text in `in` to `mesh`, each corner as a vertex of
/// its own at the written coordinates / 1024. A malformed text raises RunError 13 with a message
/// that names the line ("line 12: ..."); the mesh then holds what was read before that line.
void LoadMeshText(std::istream& in, Qor3D_Mesh& mesh);

/// The same for the file at `path`; failures name the file.
void LoadMeshText(const std::string& path, Qor3D_Mesh& mesh);

} // namespace rozo::mesh
