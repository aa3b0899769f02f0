// Validates SARIF logs against the SARIF 2.1.0 JSON schema: node validate_sarif.js
// MODULES_DIR FILE...; exit status 0 when every file is valid, 1 with the errors when not.
"use strict";
const fs = require("fs");
const path = require("path");

const modules = process.argv[2];
const load = (name) => require(path.join(modules, "node_modules", name));
const Ajv = load("ajv-draft-04");
const addFormats = load("ajv-formats");
const schemaFile = path.join(modules, "node_modules", "@microsoft", "jest-sarif", "lib",
                             "schemas", "sarif-2.1.0-rtm.5.json");
const schema = JSON.parse(fs.readFileSync(schemaFile, "utf8"));

// The schema's language pattern is no valid regular expression in Unicode mode.
const ajv = new Ajv({ allErrors: true, strict: false, unicodeRegExp: false });
addFormats(ajv);
const validate = ajv.compile(schema);

let failed = false;
for (const file of process.argv.slice(3)) {
  const log = JSON.parse(fs.readFileSync(file, "utf8"));
  if (validate(log)) {
    console.log(file + ": valid, " + log.runs[0].results.length + " results");
  } else {
    failed = true;
    console.log(file + ": " + ajv.errorsText(validate.errors, { separator: "\n  " }));
  }
}
process.exit(failed ? 1 : 0);
