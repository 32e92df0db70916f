// The program's build version: one number, kept in package.json and in the
// native project (CMakeLists.txt), which a test holds equal.
import { version } from '../package.json';

export const APP_VERSION: string = version;
