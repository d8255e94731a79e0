#!/usr/bin/env bash
# One task of a sweep's job array (see submit): seeds FIRST + task * SEEDS_PER_TASK onwards, on
# the task's cores, into OUT/task-N.
#   sbatch --array=0-N task.sbatch QUORVEL OUT FIRST SEEDS_PER_TASK [SIM OPTIONS...]
set -euo pipefail
quorvel="$1"
out="$2"
first="$3"
per_task="$4"
shift 4
task="$SLURM_ARRAY_TASK_ID"
exec "$quorvel" sim --first-seed "$((first + task * per_task))" --seeds "$per_task" \
  --jobs "${SLURM_CPUS_PER_TASK:-1}" --out "$out/task-$task" "$@"
