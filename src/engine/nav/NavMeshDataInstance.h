#pragma once

// A handle to baked navigation data added to the current context's mesh; keep it to remove
// that data again (a streamed sub-scene unloading). Zero means "nothing added".

struct NavMeshDataInstance {
    int id = 0;
    bool valid() const { return id != 0; }
};
