// ESLint's checks of TARNO's JavaScript: GNOME's rules for GJS code over the GNOME Shell agent and
// the tests' probe; their rules that find faults (not the layout) over the KWin script.
// SPDX-License-Identifier: MIT
import js from '@eslint/js';
import globals from 'globals';

// The rules GNOME Shell keeps its own JavaScript to, which do not depend on the layout.
const faults = {
    'array-callback-return': 'error',
    'block-scoped-var': 'error',
    'consistent-return': 'error',
    'eqeqeq': 'error',
    'no-await-in-loop': 'error',
    'no-caller': 'error',
    'no-constant-condition': ['error', { checkLoops: false }],
    'no-empty': ['error', { allowEmptyCatch: true }],
    'no-implicit-coercion': ['error', { allow: ['!!'] }],
    'no-invalid-this': 'error',
    'no-iterator': 'error',
    'no-label-var': 'error',
    'no-loop-func': 'error',
    'no-new-wrappers': 'error',
    'no-octal-escape': 'error',
    'no-proto': 'error',
    'no-return-assign': 'error',
    'no-self-compare': 'error',
    'no-shadow': 'error',
    'no-shadow-restricted-names': 'error',
    'no-template-curly-in-string': 'error',
    'no-throw-literal': 'error',
    'no-undef-init': 'error',
    'no-unused-expressions': 'error',
    'no-unused-vars': ['error', { varsIgnorePattern: '(^unused|_$)', argsIgnorePattern: '^(unused|_)' }],
    'no-useless-call': 'error',
    'no-useless-concat': 'error',
    'no-useless-return': 'error',
    'no-with': 'error',
    'prefer-promise-reject-errors': 'error',
    'prefer-rest-params': 'error',
    'prefer-spread': 'error',
    'require-await': 'error',
    'symbol-description': 'error',
    'yoda': 'error',
};

// ...and the layout GNOME's GJS code has.
const layout = {
    'array-bracket-newline': ['error', 'consistent'],
    'array-bracket-spacing': ['error', 'never'],
    'arrow-parens': ['error', 'as-needed'],
    'arrow-spacing': 'error',
    'block-spacing': 'error',
    'brace-style': 'error',
    'comma-dangle': ['error', { arrays: 'always-multiline', objects: 'always-multiline', functions: 'never' }],
    'comma-spacing': ['error', { before: false, after: true }],
    'comma-style': ['error', 'last'],
    'computed-property-spacing': 'error',
    'curly': ['error', 'multi-or-nest', 'consistent'],
    'dot-location': ['error', 'property'],
    'eol-last': 'error',
    'func-call-spacing': 'error',
    'indent': ['error', 4, { MemberExpression: 'off' }],
    'key-spacing': ['error', { mode: 'minimum', beforeColon: false, afterColon: true }],
    'keyword-spacing': ['error', { before: true, after: true }],
    'linebreak-style': ['error', 'unix'],
    'lines-between-class-members': ['error', 'always', { exceptAfterSingleLine: true }],
    'max-statements-per-line': 'error',
    'new-parens': 'error',
    'no-extra-bind': 'error',
    'no-lonely-if': 'error',
    'no-multiple-empty-lines': ['error', { max: 1 }],
    'no-nested-ternary': 'error',
    'no-tabs': 'error',
    'no-trailing-spaces': 'error',
    'no-unneeded-ternary': 'error',
    'no-useless-computed-key': 'error',
    'no-useless-rename': 'error',
    'no-whitespace-before-property': 'error',
    'nonblock-statement-body-position': ['error', 'below'],
    'object-curly-newline': ['error', { consistent: true, multiline: true }],
    'object-curly-spacing': ['error', 'always'],
    'object-shorthand': 'error',
    'operator-assignment': 'error',
    'operator-linebreak': 'error',
    'padded-blocks': ['error', 'never'],
    'prefer-arrow-callback': 'error',
    'prefer-template': 'error',
    'quotes': ['error', 'single', { avoidEscape: true }],
    'rest-spread-spacing': 'error',
    'semi': ['error', 'always'],
    'semi-spacing': ['error', { before: false, after: true }],
    'semi-style': 'error',
    'space-before-blocks': 'error',
    'space-before-function-paren': ['error', { named: 'never', anonymous: 'always', asyncArrow: 'always' }],
    'space-in-parens': 'error',
    'space-infix-ops': ['error', { int32Hint: false }],
    'space-unary-ops': 'error',
    'spaced-comment': 'error',
    'switch-colon-spacing': 'error',
    'template-curly-spacing': 'error',
    'template-tag-spacing': 'error',
    'unicode-bom': 'error',
    'wrap-iife': ['error', 'inside'],
    'yield-star-spacing': 'error',
};

// What GJS gives every script.
const gjs = {
    ...globals.es2021, ARGV: 'readonly', imports: 'readonly', log: 'readonly', logError: 'readonly',
    print: 'readonly', printerr: 'readonly', console: 'readonly', global: 'readonly',
    setTimeout: 'readonly', clearTimeout: 'readonly', setInterval: 'readonly', clearInterval: 'readonly',
};

// What the form of an extension binds for the code inside it.
const bound = Object.fromEntries(['Clutter', 'Gio', 'GLib', 'Meta', 'Shell', 'St', 'Main', 'PanelMenu', 'PopupMenu',
    'ShellVersion'].map(name => [name, 'readonly']));

export default [
    { ignores: ['build*/**', 'node_modules/**'] },
    js.configs.recommended,
    {
        // The agent's parts: one script once put together, each part naming what it takes from
        // the others in a /* global */ line.
        files: ['agents/gnome-shell/*.js', 'tests/e2e/gnome/probe/probe.js'],
        languageOptions: { ecmaVersion: 2022, sourceType: 'script', globals: { ...gjs, ...bound } },
        rules: { ...faults, ...layout },
    },
    {
        // The forms: what they bind serves the code put in at their placeholder line, which
        // defines what they make.
        files: ['agents/gnome-shell/forms/*.js', 'tests/e2e/gnome/probe/legacy.js', 'tests/e2e/gnome/probe/module.js'],
        languageOptions: {
            ecmaVersion: 2022, globals: { ...gjs, TarnoAgent: 'readonly', Probe: 'readonly', Xml: 'readonly' },
        },
        rules: { ...faults, ...layout, 'no-unused-vars': 'off' },
    },
    {
        files: ['agents/gnome-shell/forms/legacy.js', 'tests/e2e/gnome/probe/legacy.js'],
        languageOptions: { sourceType: 'script' },
    },
    {
        files: ['agents/gnome-shell/forms/module.js', 'tests/e2e/gnome/probe/module.js'],
        languageOptions: { sourceType: 'module' },
    },
    {
        // The KWin script: KWin's script engine, and the layout of its own.
        files: ['agents/kwin/script/*.js'],
        languageOptions: {
            ecmaVersion: 2022, sourceType: 'script',
            globals: {
                ...globals.es2021, workspace: 'readonly', KWin: 'readonly', callDBus: 'readonly', print: 'readonly',
                registerShortcut: 'readonly', readConfig: 'readonly', options: 'readonly', QTimer: 'readonly',
            },
        },
        rules: faults,
    },
    {
        files: ['eslint.config.mjs', 'tests/**/*.mjs'],
        languageOptions: { ecmaVersion: 2022, sourceType: 'module', globals: globals.node },
        rules: { ...faults, ...layout },
    },
];
