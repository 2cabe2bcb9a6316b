// Runs a program of the web build under node with the real file system,
// standard input and output: node node_run.js PROGRAM.js ARGS...
// The program's exit code is the process's. A run of kavrin whose script
// calls nest deeper than the engine's stack allows ends as nesting too
// deep ends natively (run-time error 202).
'use strict';
const path = require('path');
const { isStackExhaustion } = require('./stack_exhaustion.js');

const [programFile, ...args] = process.argv.slice(2);
const createProgram = require(path.resolve(programFile));

let program = null;
let ending = false;
createProgram({
  thisProgram: path.basename(programFile, '.js').replace(/-node$/, ''),
  preRun: [(module) => module.ENV && Object.assign(module.ENV, process.env)],
  quit(status, reason) {
    if (!ending && isStackExhaustion(reason) && program && program._kavrin_nesting_too_deep) {
      ending = true;
      program._kavrin_nesting_too_deep();
    }
    process.exit(status);
  },
}).then((instance) => {
  program = instance;
  program.callMain(args);
});
