// Whether an exception that ended a run is the engine's stack running out
// (the WebAssembly call frames live on the engine's own, smaller stack).
'use strict';
function isStackExhaustion(reason) {
  return reason instanceof RangeError && /call stack/i.test(String(reason.message));
}
if (typeof module !== 'undefined') module.exports = { isStackExhaustion };
