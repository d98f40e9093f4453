#pragma once

// ValueOps<F>: load, dump and schema of each field type (filled in with the scene loader).
