// The sim's Kubernetes manifests (sim/batch/kubernetes): every object valid against the
// Kubernetes API schema, the merge's range made of the sweep's own numbers, and the pods'
// commands, run here for each completion index on a few seeds, merging into the bytes of one
// run over the same seeds. QUORVEL names the headless build.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import YAML from "yaml";
import { Job } from "kubernetes-models/batch/v1/Job";
import { PersistentVolumeClaim } from "kubernetes-models/v1/PersistentVolumeClaim";

const here = path.dirname(fileURLToPath(import.meta.url));
const manifests = path.resolve(here, "../../../../sim/batch/kubernetes");
const read = (name) =>
  YAML.parseAllDocuments(fs.readFileSync(path.join(manifests, name), "utf8")).map((d) => d.toJS());
const models = { Job, PersistentVolumeClaim };
const envOf = (container) => Object.fromEntries(container.env.map((e) => [e.name, e.value]));

const [claim, sweep] = read("sweep.yaml");
const [merge] = read("merge.yaml");
const sweepPod = sweep.spec.template.spec;
const mergePod = merge.spec.template.spec;

test("every object is valid against the Kubernetes schema", () => {
  for (const object of [claim, sweep, merge]) {
    assert.ok(models[object.kind], `a model for ${object.kind}`);
    assert.doesNotThrow(() => new models[object.kind](object).validate(), object.metadata.name);
  }
  // The validator is no stand-in: a wrong type and an unknown mode are refused.
  const broken = structuredClone(sweep);
  broken.spec.completions = "four";
  assert.throws(() => new Job(broken).validate(), /completions must be integer/);
  broken.spec.completions = 4;
  broken.spec.completionMode = "Numbered";
  assert.throws(() => new Job(broken).validate(), /completionMode/);
});

test("the merge covers the seeds of every index of the sweep", () => {
  assert.equal(sweep.spec.completionMode, "Indexed");
  const sweepEnv = envOf(sweepPod.containers[0]);
  const mergeEnv = envOf(mergePod.containers[0]);
  assert.equal(Number(mergeEnv.TASKS), sweep.spec.completions);
  assert.equal(mergeEnv.FIRST_SEED, sweepEnv.FIRST_SEED);
  assert.equal(mergeEnv.SEEDS_PER_TASK, sweepEnv.SEEDS_PER_TASK);
  assert.equal(mergeEnv.RESULTS, sweepEnv.RESULTS);
  for (const pod of [sweepPod, mergePod]) {
    assert.equal(pod.volumes[0].persistentVolumeClaim.claimName, claim.metadata.name);
    assert.equal(pod.containers[0].volumeMounts[0].mountPath, sweepEnv.RESULTS);
  }
  assert.ok(sweepPod.containers[0].command.join(" ").includes("JOB_COMPLETION_INDEX"));
});

test("the pods' commands, run here, merge into one run's bytes", () => {
  const binary = process.env.QUORVEL;
  assert.ok(binary, "QUORVEL names the headless build");
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "quorvel-kubernetes-"));
  try {
    // The image's `quorvel` is the headless build.
    fs.mkdirSync(path.join(work, "bin"));
    fs.symlinkSync(path.resolve(binary), path.join(work, "bin", "quorvel"));
    // A day and three seeds an index instead of the sweep's month and thousands.
    const small = {
      PATH: `${path.join(work, "bin")}:${process.env.PATH}`,
      SEEDS_PER_TASK: "3",
      SIM_OPTIONS: "--days 1 --profile casual",
      RESULTS: path.join(work, "results"),
      JOBS: "2",
    };
    const run = (container, env) =>
      execFileSync(container.command[0], container.command.slice(1), {
        env: { ...envOf(container), ...small, ...env },
        stdio: ["ignore", "ignore", "inherit"],
      });
    for (let index = 0; index < sweep.spec.completions; ++index) {
      run(sweepPod.containers[0], { JOB_COMPLETION_INDEX: String(index) });
    }
    run(mergePod.containers[0], {});
    const first = Number(envOf(sweepPod.containers[0]).FIRST_SEED);
    const seeds = 3 * sweep.spec.completions;
    execFileSync(binary, ["sim", "--days", "1", "--profile", "casual", "--first-seed",
      String(first), "--seeds", String(seeds), "--out", path.join(work, "single")],
      { stdio: "ignore" });
    for (const file of ["progress.csv", "seeds.csv", "summary.txt"]) {
      const merged = fs.readFileSync(path.join(small.RESULTS, "merged", file));
      assert.ok(merged.equals(fs.readFileSync(path.join(work, "single", file))), file);
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});
