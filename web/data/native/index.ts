export { nativeDb, NATIVE_DB_CONTEXT, DB_CONTEXT, SECURE_VALUE_KEYS, secureKeyRefusal } from './nativeDb';
export type { NativeDb, StatsProjectInfo } from './nativeDb';
export { DATA_SCHEMA_VERSION, SCHEMA_STEPS } from './schema';
export * from './records';
